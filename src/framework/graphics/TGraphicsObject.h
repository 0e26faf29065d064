#pragma once
// Base of the drawing tools (font, brush, pen): a persistent value that owns a
// platform handle made on demand and tells its owner when it changes.
#include "framework/core/TEvent.h"
#include "framework/core/TPersistent.h"

class TGraphicsObject : public TPersistent {
  UG_CLASS(TGraphicsObject, TPersistent)

  // Fired after every change; a canvas uses it to drop the handle from its DC.
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};
