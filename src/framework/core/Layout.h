#pragma once
// Reading and writing stored layouts (see LayoutText.h for the text form,
// TReader.h and TWriter.h for the rules).
#include <string>

#include "framework/core/LayoutText.h"
#include "framework/core/TComponent.h"

class TStream;

// Reads a layout into a root that code has already constructed (a form
// class whose constructor reads its own layout, say). The root's published
// fields and methods are looked up by its dynamic class, so a form reads its
// layout from its own (most derived) constructor body or after construction,
// never from a base class's constructor.
void ReadComponentLayout(TComponent* root, const std::string& text);
void ReadComponentLayout(TComponent* root, TStream& stream);
// Creates the root by the class the layout names (registered, with `owner`)
// and reads the layout into it; on failure the root is freed again.
TComponent* CreateComponentFromLayout(const std::string& text, TComponent* owner);

std::string WriteComponentLayout(TComponent* root);
void WriteComponentLayout(TComponent* root, TStream& stream);
