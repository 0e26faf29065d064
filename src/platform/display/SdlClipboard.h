#pragma once
// The desktop's clipboard behind the platform's clipboard calls, so text
// copied in the program can be pasted elsewhere and back. Once the display is
// lost the text stays in the process.
#include <memory>
#include <string>

#include "platform/controls/Controls.h"

namespace win {

class SdlVideo;

class SdlClipboard : public ClipboardBackend {
 public:
  explicit SdlClipboard(std::shared_ptr<SdlVideo> video);

  void SetText(const std::string& utf8) override;
  bool GetText(std::string& utf8) override;
  void Clear() override;

 private:
  std::shared_ptr<SdlVideo> video_;
  // What the program last set: the answer when the desktop is gone.
  std::string local_;
  bool hasLocal_ = false;
};

}  // namespace win
