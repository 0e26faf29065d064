#pragma once
// TFiler: what the layout reader and writer offer to DefineProperties, so
// that an object can store data that is not a published property: a string
// list's lines ("Strings"), an image's or a stored skin's raw bytes ("Data").
#include <functional>
#include <string>

#include "framework/core/LayoutTree.h"

class TStream;
class TComponent;

class TFiler {
 public:
  using TReadProc = std::function<void(const TLayoutValue& value)>;
  using TWriteProc = std::function<TLayoutValue()>;
  using TStreamProc = std::function<void(TStream& stream)>;

  virtual ~TFiler() = default;

  // A property stored as a layout value. The reader calls `read` when the
  // layout holds the property; the writer calls `write` when `hasData`.
  virtual void DefineProperty(const std::string& name, const TReadProc& read, const TWriteProc& write,
                              bool hasData) = 0;
  // A property stored as raw bytes ({ hex } in the text). `read` gets a stream
  // holding exactly the stored bytes, positioned at 0; `write` writes the
  // bytes to store into the stream it gets.
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                                    bool hasData) = 0;

  // The component whose layout is being read or written.
  TComponent* Root() const { return FRoot; }

 protected:
  TComponent* FRoot = nullptr;
};
