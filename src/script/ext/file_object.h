#pragma once
// File: one file read and written through an open stream, and the path questions the
// global instance answers (File.exists(p), File.extractName(p), ...). Bytes pass
// unconverted; only the path is converted to the file system's UTF-8.

#include <memory>

#include "script/core/object.h"
#include "script/ext/file_stream.h"

namespace scrivel {

class TJFileObject : public TJObject {
 public:
  TJFileObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  TJString ToString(const TJValue* arg = nullptr) override { return fileName_; }

  std::string FileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  // Sizes past 2 GiB reach the script as numbers, never wrapped.
  std::int64_t Length() const;
  TJObject* LastModified() const;

 private:
  void DoOpen(TJValueList* args, TJValue& result);
  void DoClose(TJValueList* args, TJValue& result);
  void DoIsOpened(TJValueList* args, TJValue& result);
  void DoRead(TJValueList* args, TJValue& result);
  void DoReadln(TJValueList* args, TJValue& result);
  void DoWrite(TJValueList* args, TJValue& result);
  void DoWriteln(TJValueList* args, TJValue& result);
  void DoFlush(TJValueList* args, TJValue& result);
  void DoEof(TJValueList* args, TJValue& result);
  void DoSeek(TJValueList* args, TJValue& result);
  void DoExists(TJValueList* args, TJValue& result);
  void DoRemove(TJValueList* args, TJValue& result);
  void DoRenameTo(TJValueList* args, TJValue& result);
  void DoCopyTo(TJValueList* args, TJValue& result);
  void DoCanRead(TJValueList* args, TJValue& result);
  void DoCanWrite(TJValueList* args, TJValue& result);
  void DoExtractName(TJValueList* args, TJValue& result);
  void DoExtractPath(TJValueList* args, TJValue& result);
  void DoExtractDir(TJValueList* args, TJValue& result);
  void DoExtractDrive(TJValueList* args, TJValue& result);
  void DoExtractExt(TJValueList* args, TJValue& result);
  void DoChangeExt(TJValueList* args, TJValue& result);
  void DoExpandUNCFilename(TJValueList* args, TJValue& result);
  void DoExtractShortPathName(TJValueList* args, TJValue& result);

  [[noreturn]] void Fail(const char* what) const;
  // The optional path argument, or the file name.
  std::string PathArg(TJValueList* args) const;
  // The open stream, or the error `what`.
  TFileStream& Stream(const char* what);
  void WriteText(std::string_view text, TJValue& result);

  std::string fileName_;
  std::unique_ptr<TFileStream> stream_ = std::make_unique<TFileStream>();
};

}  // namespace scrivel
