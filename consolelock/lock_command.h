// The lock command "_Veilpane": runs the unlock dialog modally and, after a correct password,
// tells the frame module that the console is released.
#pragma once

// Returns at once while a dialog is open (possibly further down this thread's stack). Otherwise
// blocks until the dialog has closed, then restarts the idle clock and sends "_UnVeilpane" to
// the frame when the dialog ended with IDOK. Catches everything.
void RunLockDialog();
// Whether the unlock dialog is open: from just before its modal loop starts until it has closed.
bool IsLockDialogOpen();
