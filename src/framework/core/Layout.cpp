/*
 * Connects the layout text with TReader and TWriter. Reading parses the whole text into a
 * TLayoutObject tree and hands it to a reader, and writing builds the tree with a writer and
 * prints it as text. The stream overloads read the stream to its end or write the text's bytes.
 */
#include "framework/core/Layout.h"

#include "framework/core/Exception.h"
#include "framework/core/TReader.h"
#include "framework/core/TStream.h"
#include "framework/core/TWriter.h"

void ReadComponentLayout(TComponent* root, const std::string& text) {
  TLayoutObject layout = ParseLayoutText(text);
  TReader reader;
  reader.ReadRootComponent(root, layout);
}

void ReadComponentLayout(TComponent* root, TStream& stream) { ReadComponentLayout(root, stream.ReadToEnd()); }

TComponent* CreateComponentFromLayout(const std::string& text, TComponent* owner) {
  TLayoutObject layout = ParseLayoutText(text);
  TClass cls = GetClass(layout.ClassName);
  // The root class must be registered, and the error names the layout line of the root object.
  if (cls == nullptr)
    throw EClassNotFound(Format(SClassNotFound, {layout.ClassName}) + " on line " + std::to_string(layout.Line));
  if (!cls->CanCreateComponent()) throw EReadError("Class " + layout.ClassName + " is not a component class");
  TComponent* root = TReader::CreateLoading(cls, owner);
  try {
    TReader reader;
    reader.ReadRootComponent(root, layout);
  } catch (...) {
    delete root;
    throw;
  }
  return root;
}

std::string WriteComponentLayout(TComponent* root) {
  TWriter writer;
  return LayoutToText(writer.WriteRootComponent(root));
}

void WriteComponentLayout(TComponent* root, TStream& stream) { stream.WriteBytes(WriteComponentLayout(root)); }
