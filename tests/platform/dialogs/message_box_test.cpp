// Message boxes that stay open until the user answers: they paint and fall idle like any dialog.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <string>

namespace {

struct Answer {
  int idleCalls = 0;
  std::string text;
};

// At the first idle moment the box has been painted; read its text and press Enter.
BOOL CALLBACK AnswerWhenIdle(void* context) {
  auto* answer = static_cast<Answer*>(context);
  if (answer->idleCalls++ == 0) {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(GetActiveWindow(), 0xFFFF), text, sizeof text);
    answer->text = text;
    VpInjectKey(VK_RETURN, 0, TRUE);
    VpInjectKey(VK_RETURN, 0, FALSE);
  }
  return TRUE;
}

TEST(MessageBoxTest, BoxesWithAndWithoutAnIconFallIdleAfterPainting) {
  VpUseVirtualClock(1000);
  for (UINT icon : {0u, static_cast<UINT>(MB_ICONINFORMATION)}) {
    SCOPED_TRACE(icon);
    Answer answer;
    VpSetIdleDriver(&AnswerWhenIdle, &answer);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK | icon), IDOK);
    VpSetIdleDriver(nullptr, nullptr);
    EXPECT_EQ(answer.idleCalls, 1);
    EXPECT_EQ(answer.text, "text");
  }
  EXPECT_EQ(VpLiveWindowCount(), 0);
  VpUseRealClock();
}

}  // namespace
