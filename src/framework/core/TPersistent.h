#pragma once
// TPersistent: an object whose state can be copied to another (Assign) and
// stored in a layout (its published properties plus what DefineProperties
// adds, such as a list's lines or an image's raw bytes).
#include "framework/core/TObject.h"

class TFiler;

class TPersistent : public TObject {
  UG_CLASS(TPersistent, TObject)

  // Copies `source` into this object. The base asks the source to do it
  // (AssignTo) and raises EConvertError "Cannot assign a %s to a %s." when
  // neither side knows the other.
  virtual void Assign(TPersistent* source);
  // The object that owns this one in the layout's sense (the component of a
  // collection, the control of a font), or nullptr.
  virtual TPersistent* GetOwner() { return nullptr; }
  // "Form1.Button1.Font": the owner's name path and this object's place in it.
  virtual std::string GetNamePath();

  // Adds properties that are not published: called by the layout reader and
  // writer with themselves as filer.
  virtual void DefineProperties(TFiler& filer);

 protected:
  virtual void AssignTo(TPersistent* dest);
  [[noreturn]] void AssignError(TPersistent* source);
};
