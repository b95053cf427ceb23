// OutputDebugStringA: standard error, unless a sink has been installed (the reference host puts the
// text into its trace).
#include <cstdio>
#include <cstring>
#include <mutex>

#include "vpplatform.h"

namespace {

struct Sink {
  std::mutex lock;
  VPDEBUGOUTPUT output = nullptr;
  void* context = nullptr;
};

Sink& TheSink() {
  static Sink* sink = new Sink;  // outlives every static object that may still write
  return *sink;
}

}  // namespace

extern "C" {

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
  if (!lpOutputString) return;
  Sink& sink = TheSink();
  VPDEBUGOUTPUT output;
  void* context;
  {
    std::lock_guard<std::mutex> guard(sink.lock);
    output = sink.output;
    context = sink.context;
  }
  if (output) {
    output(lpOutputString, context);  // outside the lock: the sink may write again
    return;
  }
  std::fputs(lpOutputString, stderr);
  const size_t n = std::strlen(lpOutputString);
  if (n == 0 || lpOutputString[n - 1] != '\n') std::fputc('\n', stderr);
}

void WINAPI VpSetDebugOutput(VPDEBUGOUTPUT pfnOutput, void* pContext) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> guard(sink.lock);
  sink.output = pfnOutput;
  sink.context = pContext;
}
}
