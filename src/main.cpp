#include "app/quendrix_app.h"
#include "platform/posix/start_up.h"

int main() {
  if (!quendrix::PrepareProcess()) return 0;
  quendrix::CQuendrixApp app(quendrix::SystemPlatform());
  app.RunConversion();
  return app.Run();
}
