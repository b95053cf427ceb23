// Reading binary dialog templates (DLGTEMPLATE and DLGTEMPLATEEX with their items) into the
// fields the dialog manager creates windows from. Not part of the API.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vp::wm::dialogs {

// A class or title field: a GBK string, or an ordinal when `ordinal` is non-zero.
struct TemplateName {
  std::string text;
  WORD ordinal = 0;
};

struct TemplateItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  TemplateName className;
  TemplateName title;
  const void* createData = nullptr;  // the WORD size and its bytes, null when there are none
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  bool hasMenu = false;
  TemplateName className;
  std::string title;
  WORD pointSize = 0;  // with DS_SETFONT
  WORD weight = 0;
  bool italic = false;
  std::string face;
  std::vector<TemplateItem> items;
};

// Reads the template at `data`, never more than `size` bytes. False for a malformed or truncated
// template (a string without its NUL, fewer items than announced, creation data past the end).
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& out);

}  // namespace vp::wm::dialogs
