#pragma once
// HtmlParser splits an HTML text into tags and the text between them; HtmlTag is one
// tag, its attributes as members.

#include "script/core/object.h"
#include "script/net/html_document.h"

namespace scrivel {

class TJHtmlTagObject : public TJObject {
 public:
  TJHtmlTagObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  // "<name attr="value" bare ...>" over the property list, `name` included.
  TJString ToString(const TJValue* arg = nullptr) override;

  void Fill(const net::THtmlTag& tag);
  std::string Name() const { return name_; }

 private:
  std::string name_;
};

class TJHtmlParserObject : public TJObject {
 public:
  TJHtmlParserObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // parser[i]: a new HtmlTag for tag i, null out of range; other keys are members.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  TJString ToString(const TJValue* arg = nullptr) override { return TJString(source_); }
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return Count(); }
  void GetItem(std::int32_t index, TJValue& out) override;

  std::string Text() const { return document_.Text(); }
  std::string Html() const { return source_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(document_.Tags().size()); }

 private:
  void DoParse(TJValueList* args, TJValue& result);
  void DoParseFile(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void Parse(std::string source);

  std::string source_;
  net::THtmlDocument document_;
};

}  // namespace scrivel
