#pragma once
// The script's `system` object and its sub-objects with the facts about the machine:
// processor load, network traffic, memory, power, screen size and drive health.
// Every value is read from the machine when the property is read; nothing is cached.

#include <QPointer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_info/ata_device.h"
#include "platform/system_info/processor_load.h"
#include "script/core/object.h"
#include "script/stdlib/array_object.h"
#include "skin/skin_form.h"

namespace tavolin {

// One reference on an object the holder owns. The factory lets every object release what
// it holds before it destroys any, so a held object never dies while held.
template <class T>
class THeldObject {
 public:
  THeldObject() = default;
  THeldObject(const THeldObject&) = delete;
  THeldObject& operator=(const THeldObject&) = delete;
  ~THeldObject() { Reset(); }

  void Reset(T* object = nullptr) {
    if (object) object->AddRef();
    if (T* old = std::exchange(object_, object)) old->Release();
  }
  T* get() const noexcept { return object_; }

 private:
  T* object_ = nullptr;
};

// Sub-objects read the machine below this root ("/" but in tests).
class TMachineFactsObject : public scrivel::TJObject {
 public:
  using TJObject::TJObject;
  const std::filesystem::path& MachineRoot() const noexcept { return root_; }
  virtual void SetMachineRoot(std::filesystem::path root) { root_ = std::move(root); }

 private:
  std::filesystem::path root_ = "/";
};

class TCpuObject : public TMachineFactsObject {
 public:
  TCpuObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
  void SetMachineRoot(std::filesystem::path root) override;

  // Percent busy since this object's previous read; 0 at the first.
  std::int32_t Usage() const;

 private:
  mutable std::unique_ptr<systeminfo::ProcessorLoadSampler> sampler_;  // from the first read
};

class TNetObject : public TMachineFactsObject {
 public:
  TNetObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::uint64_t InBytes() const;
  std::uint64_t OutBytes() const;
};

class TMemoryObject : public TMachineFactsObject {
 public:
  TMemoryObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
};

class TBatteryObject : public TMachineFactsObject {
 public:
  TBatteryObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
};

class TScreenObject : public scrivel::TJObject {
 public:
  TScreenObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::int32_t Width() const;
  std::int32_t Height() const;
};

// Identity and attribute table of the drive of the last getSMART call. The object is an
// array itself, as scripts know it, but its own elements are never used.
class TDiskDriveObject : public scrivel::TJArrayObject {
 public:
  // The drive with the given number, opened afresh for each pass.
  using DriveOpener = std::function<systeminfo::AtaDeviceOpener(int drive)>;

  TDiskDriveObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
  const scrivel::TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

  void SetDriveOpener(DriveOpener opener) { openDrive_ = std::move(opener); }

  std::string Model() const { return model_; }
  std::string Serial() const { return serial_; }
  std::string Size() const { return size_; }

 private:
  enum Column { kAttrId, kAttrName, kAttrValue, kWorstValue, kThreshold, kRawValue, kColumns };

  void DoGetSmart(scrivel::TJValueList* args, scrivel::TJValue& result);
  // False when the drive does not answer; the texts are set as soon as it identifies.
  bool ReadDrive(int drive);
  scrivel::TJArrayObject* ColumnArray(Column column) const { return columns_[column].get(); }

  DriveOpener openDrive_;
  // Made once; every getSMART with a drive number refills them.
  std::array<THeldObject<scrivel::TJArrayObject>, kColumns> columns_;
  std::string model_, serial_, size_;
};

// The last key the skin window passed to the script; scripts may assign it too.
class TEventObject : public scrivel::TJObject {
 public:
  TEventObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::int32_t Key() const { return key_; }
  void SetKey(std::int32_t key) { key_ = key; }

 private:
  std::int32_t key_ = 0;
};

class TSystemObject : public scrivel::TJObject {
 public:
  TSystemObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
  const scrivel::TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

  // The path last assigned to `skinName`, and its folder up to the last '/'.
  std::string SkinFileName() const { return skinFileName_; }
  std::string SkinFilePath() const { return skinFilePath_; }
  // Stores both paths and binds the open skin window with exactly that path.
  void SetSkinName(const std::string& path);
  // The bound window, or null (also once it has been closed).
  TSkinForm* Window() const { return window_.data(); }
  TEventObject* Event() const { return event_.get(); }

  // Points every machine-facts reader below `root` (fixture trees in tests).
  void SetMachineRoot(const std::filesystem::path& root);

  TCpuObject* Cpu() const { return cpu_.get(); }
  TNetObject* Net() const { return net_.get(); }
  TMemoryObject* Memory() const { return memory_.get(); }
  TBatteryObject* Battery() const { return battery_.get(); }
  TScreenObject* Screen() const { return screen_.get(); }
  TDiskDriveObject* DiskDrive() const { return diskDrive_.get(); }

 private:
  THeldObject<TCpuObject> cpu_;
  THeldObject<TNetObject> net_;
  THeldObject<TMemoryObject> memory_;
  THeldObject<TBatteryObject> battery_;
  THeldObject<TScreenObject> screen_;
  THeldObject<TDiskDriveObject> diskDrive_;
  THeldObject<TEventObject> event_;
  std::string skinFileName_;
  std::string skinFilePath_;
  QPointer<TSkinForm> window_;

  // close, exit and update act on the window after the calling script has returned
  // (close, exit) or at once (update).
  void DoClose(scrivel::TJValueList* args, scrivel::TJValue& result);
  void DoExit(scrivel::TJValueList* args, scrivel::TJValue& result);
  void DoUpdate(scrivel::TJValueList* args, scrivel::TJValue& result);
};

}  // namespace tavolin
