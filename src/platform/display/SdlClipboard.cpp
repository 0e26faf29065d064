/*
 * Mirrors the program's clipboard text to the desktop through SDL while keeping a local copy. Once
 * the shared video reports Lost, reads and writes use only the local copy.
 */
#include "platform/display/SdlClipboard.h"

#include <SDL_clipboard.h>
#include <SDL_stdinc.h>

#include "platform/display/SdlVideo.h"

namespace win {

SdlClipboard::SdlClipboard(std::shared_ptr<SdlVideo> video) : video_(std::move(video)) {}

void SdlClipboard::SetText(const std::string& utf8) {
  local_ = utf8;
  hasLocal_ = true;
  if (!video_->Lost()) SDL_SetClipboardText(utf8.c_str());
}

bool SdlClipboard::GetText(std::string& utf8) {
  if (video_->Lost()) {
    if (hasLocal_) utf8 = local_;
    return hasLocal_;
  }
  if (!SDL_HasClipboardText()) return false;
  // SDL allocates the returned string; it is copied and then released with SDL_free.
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  // The desktop has no "no text" apart from an empty one.
  const bool has = *text != '\0';
  if (has) utf8 = text;
  SDL_free(text);
  return has;
}

void SdlClipboard::Clear() {
  local_.clear();
  hasLocal_ = false;
  if (!video_->Lost()) SDL_SetClipboardText("");
}

}  // namespace win
