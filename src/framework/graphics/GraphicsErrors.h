#pragma once
// The exceptions of the drawing classes and the framework's texts for them.
#include "framework/core/Exception.h"

inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SInvalidPixelFormat = "Invalid pixel format";
inline constexpr const char* SScanLine = "Scan line index out of range";
inline constexpr const char* SOutOfResources = "Out of system resources";
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SNoCanvasHandle = "Canvas does not allow drawing";
inline constexpr const char* SChangeJPGSize = "Cannot change the size of a JPEG image";

// A graphic that cannot be read, or a request that the image cannot meet.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
// A JPEG that the library refuses; the message is the library's.
class EJPEG : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};
// Drawing on a canvas that has no device context. The controls use the same
// class for their own invalid operations.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
