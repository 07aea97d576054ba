/*
 * Provides the script's machine facts and window commands. TSystemObject creates its sub-objects
 * in its constructor and hands them out as properties. The cpu, net, memory, battery and screen
 * objects query systeminfo when a property is read, while diskDrive keeps the result of its last
 * getSMART call. SetMachineRoot passes a common root to the first four; the drive object goes
 * through a replaceable opener instead. The close, exit and update methods act on the window that
 * skinName last matched and leave windows alone when none is bound.
 */
#include "hostobjects/system_object.h"

#include <limits>
#include <vector>

#include "hostobjects/host_object.h"
#include "platform/system_info/drive_health.h"
#include "platform/system_info/memory_status.h"
#include "platform/system_info/network_counters.h"
#include "platform/system_info/number_grouping.h"
#include "platform/system_info/power_status.h"
#include "platform/system_info/screen_size.h"
#include "platform/system_info/smart_data.h"
#include "script/core/base_engine.h"
#include "script/core/code_page.h"

namespace tavolin {

using scrivel::TJBaseEngine;
using scrivel::TJObject;
using scrivel::TJPropertyInfo;
using scrivel::TJPropertyKind;
using scrivel::TJPropertyTable;
using scrivel::TJString;
using scrivel::TJValue;
using scrivel::TJValueList;

namespace {

// Byte counts beyond the 32-bit range become floating numbers instead of wrapping.
TJValue CountValue(std::uint64_t count) {
  // 2147483647 is still an integer, 2147483648 already a double. A double holds whole numbers
  // exactly up to 2^53; beyond that the lowest digits may be rounded.
  if (count <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
    return TJValue::Integer(std::int32_t(count));
  return TJValue::Double(double(count));
}

// A read-only property whose value `read` takes from the object of class T.
template <class T, class Read>
TJPropertyInfo Fact(std::string_view name, TJPropertyKind kind, Read read) {
  TJPropertyInfo p{TJString(name), kind, {}, nullptr, {}, {}};
  // Only read is assigned, which leaves the property without a writer. The cast is unchecked, so T
  // must be the class whose table lists the property.
  p.read = [read](TJObject& o, TJValue& out) {
    out = read(static_cast<T&>(o));
    return true;
  };
  return p;
}

// Wraps a getter of the owner. The pointer is fetched at each read, so it is null once
// ReleaseHeldValues has run.
template <class T, class Sub>
TJPropertyInfo SubObject(std::string_view name, Sub* (T::*get)() const) {
  return Fact<T>(name, TJPropertyKind::Object, [get](T& o) { return TJValue::Object((o.*get)()); });
}

// Status is deduced from both arguments, so the field must belong to the struct the reader
// returns. A property read fetches a whole status and keeps one field; two properties read in a
// row therefore come from separate readings.
template <class Status>
TJPropertyInfo MemoryCount(std::string_view name, Status (*read)(const std::filesystem::path&),
                           std::uint64_t Status::*field) {
  return Fact<TMemoryObject>(name, TJPropertyKind::Int64, [read, field](TMemoryObject& o) {
    return CountValue(read(o.MachineRoot()).*field);
  });
}

// The status field reaches the script as it is, without translation.
TJPropertyInfo PowerCode(std::string_view name, int systeminfo::PowerStatus::*field) {
  return Fact<TBatteryObject>(name, TJPropertyKind::Integer, [field](TBatteryObject& o) {
    return TJValue::Integer(systeminfo::readPowerStatus(o.MachineRoot()).*field);
  });
}

}  // namespace

// ---- cpu

TCpuObject::TCpuObject(TJBaseEngine* engine, TJValueList*) : TMachineFactsObject(engine) {
  SetClassName("cpu");
}

const TJPropertyTable* TCpuObject::Properties() const {
  static const TJPropertyTable table{scrivel::prop::Integer<TCpuObject>("usage", &TCpuObject::Usage)};
  return &table;
}

void TCpuObject::SetMachineRoot(std::filesystem::path root) {
  TMachineFactsObject::SetMachineRoot(std::move(root));
  // The sampler was made for the old root. Dropping it makes the next read start a new one below
  // the new root, so that read counts as a first one.
  sampler_.reset();
}

std::int32_t TCpuObject::Usage() const {
  // Kept between calls because the load is measured since the previous read; a sampler made anew
  // each time would have nothing to compare with.
  if (!sampler_) sampler_ = std::make_unique<systeminfo::ProcessorLoadSampler>(MachineRoot());
  return sampler_->read();
}

// ---- net

TNetObject::TNetObject(TJBaseEngine* engine, TJValueList*) : TMachineFactsObject(engine) {
  SetClassName("net");
}

const TJPropertyTable* TNetObject::Properties() const {
  static const TJPropertyTable table{
      Fact<TNetObject>("inBytes", TJPropertyKind::Int64, [](TNetObject& o) { return CountValue(o.InBytes()); }),
      Fact<TNetObject>("outBytes", TJPropertyKind::Int64, [](TNetObject& o) { return CountValue(o.OutBytes()); }),
  };
  return &table;
}

// InBytes and OutBytes each take their own reading of the counters, so a pair read by a script is
// not one snapshot.
std::uint64_t TNetObject::InBytes() const {
  return systeminfo::readEthernetCounters(MachineRoot()).receivedBytes;
}

std::uint64_t TNetObject::OutBytes() const {
  return systeminfo::readEthernetCounters(MachineRoot()).sentBytes;
}

// ---- memory

TMemoryObject::TMemoryObject(TJBaseEngine* engine, TJValueList*) : TMachineFactsObject(engine) {
  SetClassName("memory");
}

const TJPropertyTable* TMemoryObject::Properties() const {
  using systeminfo::AddressSpace;
  using systeminfo::PhysicalMemory;
  // Load, physical and page file figures come from one reader, the virtual ones from the other.
  constexpr auto physical = &systeminfo::readPhysicalMemory;
  constexpr auto space = &systeminfo::readAddressSpace;
  static const TJPropertyTable table{
      Fact<TMemoryObject>("memoryLoad", TJPropertyKind::Integer,
                          [](TMemoryObject& o) {
                            return TJValue::Integer(systeminfo::readPhysicalMemory(o.MachineRoot()).memoryLoad);
                          }),
      MemoryCount("totalPhys", physical, &PhysicalMemory::totalPhys),
      MemoryCount("availPhys", physical, &PhysicalMemory::availPhys),
      MemoryCount("totalPageFile", physical, &PhysicalMemory::totalPageFile),
      MemoryCount("availPageFile", physical, &PhysicalMemory::availPageFile),
      MemoryCount("totalVirtual", space, &AddressSpace::totalVirtual),
      MemoryCount("availVirtual", space, &AddressSpace::availVirtual),
  };
  return &table;
}

// ---- battery

TBatteryObject::TBatteryObject(TJBaseEngine* engine, TJValueList*) : TMachineFactsObject(engine) {
  SetClassName("battery");
}

const TJPropertyTable* TBatteryObject::Properties() const {
  using systeminfo::PowerStatus;
  static const TJPropertyTable table{
      PowerCode("acLineStatus", &PowerStatus::acLineStatus),
      PowerCode("batteryFlag", &PowerStatus::batteryFlag),
      PowerCode("batteryLifePercent", &PowerStatus::batteryLifePercent),
      PowerCode("batteryLifeTime", &PowerStatus::batteryLifeTime),
      PowerCode("batteryFullLifeTime", &PowerStatus::batteryFullLifeTime),
  };
  return &table;
}

// ---- screen

TScreenObject::TScreenObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
  SetClassName("screen");
}

const TJPropertyTable* TScreenObject::Properties() const {
  static const TJPropertyTable table{
      scrivel::prop::Integer<TScreenObject>("width", &TScreenObject::Width),
      scrivel::prop::Integer<TScreenObject>("height", &TScreenObject::Height),
  };
  return &table;
}

std::int32_t TScreenObject::Width() const { return systeminfo::primaryScreenSize().width; }
std::int32_t TScreenObject::Height() const { return systeminfo::primaryScreenSize().height; }

// ---- diskDrive

TDiskDriveObject::TDiskDriveObject(TJBaseEngine* engine, TJValueList*)
    : TJArrayObject(engine, nullptr), openDrive_([](int drive) { return systeminfo::diskOpener(drive); }) {
  SetClassName("diskDrive");
  // The arrays stay the same objects until ReleaseHeldValues, so a script that keeps one sees it
  // refilled by the next getSMART.
  for (auto& column : columns_) column.Reset(scrivel::NewObject<scrivel::TJArrayObject>(engine));
}

const TJPropertyTable* TDiskDriveObject::Properties() const {
  using D = TDiskDriveObject;
  // The table is shared by all instances, so the lambda stores only the column number and looks
  // the array up in the object being read.
  auto column = [](std::string_view name, Column c) {
    return Fact<D>(name, TJPropertyKind::Object, [c](D& o) { return TJValue::Object(o.ColumnArray(c)); });
  };
  static const TJPropertyTable table{{
      column("attrID", kAttrId),
      column("attrName", kAttrName),
      column("attrValue", kAttrValue),
      column("worstValue", kWorstValue),
      column("threshold", kThreshold),
      column("rawValue", kRawValue),
      scrivel::prop::String<D>("model", &D::Model),
      scrivel::prop::String<D>("serial", &D::Serial),
      scrivel::prop::String<D>("size", &D::Size),
  }, TJArrayObject::Properties()};
  return &table;
}

const scrivel::TJMethodTable* TDiskDriveObject::Methods() const {
  // The array's own method table is passed along, so getSMART adds to it.
  static const scrivel::TJMethodTable table{{
      {"getSMART", &TDiskDriveObject::DoGetSmart},
  }, TJArrayObject::Methods()};
  return &table;
}

// Afterwards the columns are null, and ReadDrive uses them unchecked, so getSMART must not run
// after this.
void TDiskDriveObject::ReleaseHeldValues() {
  for (auto& column : columns_) column.Reset();
  TJArrayObject::ReleaseHeldValues();
}

// Every failure answers false; a call without a drive number leaves the last result.
void TDiskDriveObject::DoGetSmart(TJValueList* args, TJValue& result) {
  // The count test must come first: it guards Get(0) and keeps ReadDrive from clearing anything
  // when there is no argument.
  result.SetBool(scrivel::ArgCount(args) > 0 && ReadDrive(args->Get(0).ToInteger()));
}

bool TDiskDriveObject::ReadDrive(int drive) {
  // Cleared before the drive is opened, so a failure cannot leave the previous drive's data
  // behind. The arrays are emptied in place because scripts may hold them.
  for (auto& column : columns_) column.get()->Elements().Clear();
  model_.clear();
  serial_.clear();
  size_.clear();

  // The same opener serves both passes, first the identity and then the attributes.
  systeminfo::AtaDeviceOpener open = openDrive_(drive);
  auto identity = systeminfo::readDriveIdentity(open);
  if (!identity) return false;
  model_ = identity->model;
  serial_ = identity->serial;
  // The user's separator may lie outside ASCII, hence the conversion from UTF-8. With a comma,
  // 1500000 reads 1,500,000.
  size_ = scrivel::codepage::fromUtf8(
      systeminfo::groupThousands(identity->sizeBytes, systeminfo::userThousandsSeparator()));

  auto attributes = systeminfo::readSmartAttributes(open);
  // Model, serial and size stay set here while the columns are empty, so a script can still name a
  // drive that gives no attributes.
  if (!attributes) return false;
  auto column = [this](Column c) -> scrivel::TJValueStore& { return columns_[c].get()->Elements(); };
  // Each attribute adds one entry to every column, so equal indexes across the arrays describe the
  // same attribute. A new column has to be filled here too, or the rows fall out of step.
  for (const auto& a : *attributes) {
    column(kAttrId).AddInteger(a.id);
    column(kAttrName).AddString(TJString(systeminfo::smartAttributeName(a.id)));
    column(kAttrValue).AddInteger(a.value);
    column(kWorstValue).AddInteger(a.worst);
    column(kThreshold).AddInteger(a.threshold);
    // Stored as formatted text, unlike the numeric value, worst and threshold columns.
    column(kRawValue).AddString(TJString(systeminfo::formatRawValue(a.raw)));
  }
  return true;
}

// ---- system

TSystemObject::TSystemObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
  SetClassName("system");
  // Repeated reads of a property such as cpu give the same object. The processor load depends on
  // that, since its sampler lives in the cpu object.
  cpu_.Reset(scrivel::NewObject<TCpuObject>(engine));
  net_.Reset(scrivel::NewObject<TNetObject>(engine));
  memory_.Reset(scrivel::NewObject<TMemoryObject>(engine));
  battery_.Reset(scrivel::NewObject<TBatteryObject>(engine));
  screen_.Reset(scrivel::NewObject<TScreenObject>(engine));
  diskDrive_.Reset(scrivel::NewObject<TDiskDriveObject>(engine));
  event_.Reset(scrivel::NewObject<TEventObject>(engine));
}

const TJPropertyTable* TSystemObject::Properties() const {
  using S = TSystemObject;
  // The path goes in through skinName and is read back through skinFileName and skinFilePath,
  // which have no setter.
  static const TJPropertyTable table{
      SubObject("cpu", &S::Cpu),
      SubObject("net", &S::Net),
      SubObject("memory", &S::Memory),
      SubObject("battery", &S::Battery),
      SubObject("screen", &S::Screen),
      SubObject("diskDrive", &S::DiskDrive),
      SubObject("event", &S::Event),
      scrivel::prop::String<S>("skinFileName", &S::SkinFileName),
      scrivel::prop::String<S>("skinFilePath", &S::SkinFilePath),
      hostprop::SkinName<S>(),
  };
  return &table;
}

const scrivel::TJMethodTable* TSystemObject::Methods() const {
  static const scrivel::TJMethodTable table{{
      {"close", &TSystemObject::DoClose},
      {"exit", &TSystemObject::DoExit},
      {"update", &TSystemObject::DoUpdate},
  }, TJObject::Methods()};
  return &table;
}

void TSystemObject::SetSkinName(const std::string& path) {
  skinFileName_ = path;
  // Adding 1 keeps the slash: "skins/clock/main.skn" gives "skins/clock/". Without a slash, npos +
  // 1 wraps to 0 and the folder is empty.
  skinFilePath_ = path.substr(0, path.rfind('/') + 1);
  // Replaces the binding even when nothing matches, so an unknown path leaves the object unbound.
  window_ = FindOpenSkin(path);
}

// The window owns the engine that runs this call: it goes only after the call returned.
void TSystemObject::DoClose(TJValueList*, TJValue& result) {
  if (TSkinForm* window = Window()) window->N2Click();
  // True without a bound window as well.
  result.SetBool(true);
}

void TSystemObject::DoExit(TJValueList*, TJValue& result) {
  if (TSkinForm* window = Window()) {
    // Queued, so the handler runs from the event loop after the script call. The window is also
    // the context object: if it is destroyed first, Qt drops the call and the captured pointer is
    // not used.
    QMetaObject::invokeMethod(
        window, [window] {
          // Tested on delivery, so a handler set or removed in the meantime counts.
          if (window->onExitRequested) window->onExitRequested();
        },
        Qt::QueuedConnection);
  }
  result.SetBool(true);
}

void TSystemObject::DoUpdate(TJValueList*, TJValue& result) {
  TSkinForm* window = Window();
  // A bound window in layer mode is composed at once and the answer is false. Otherwise, also when
  // unbound, nothing is drawn here and the answer is true.
  bool layered = window && window->Look.layerMode;
  if (layered) window->ComposeLayer();
  result.SetBool(!layered);
}

// ---- event

TEventObject::TEventObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("event"); }

const TJPropertyTable* TEventObject::Properties() const {
  static const TJPropertyTable table{
      scrivel::prop::Integer<TEventObject>("key", &TEventObject::Key, &TEventObject::SetKey),
  };
  return &table;
}

// Drops the sub-objects before the base class releases its own values. Getters such as Cpu()
// return null from then on.
void TSystemObject::ReleaseHeldValues() {
  cpu_.Reset();
  net_.Reset();
  memory_.Reset();
  battery_.Reset();
  screen_.Reset();
  diskDrive_.Reset();
  event_.Reset();
  TJObject::ReleaseHeldValues();
}

// Covers the sub-objects derived from TMachineFactsObject; screen and diskDrive have no root. The
// call is virtual, so cpu also drops its sampler. The null test allows for a call after
// ReleaseHeldValues.
void TSystemObject::SetMachineRoot(const std::filesystem::path& root) {
  for (TMachineFactsObject* facts :
       std::initializer_list<TMachineFactsObject*>{Cpu(), Net(), Memory(), Battery()})
    if (facts) facts->SetMachineRoot(root);
}

}  // namespace tavolin
