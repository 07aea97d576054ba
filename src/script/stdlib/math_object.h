#pragma once
// Math: the constants as read-only properties and the mathematical functions. Results a
// double cannot hold come back as the kinds NaN and infinity.

#include "script/core/object.h"

namespace scrivel {

class TJMathObject : public TJObject {
 public:
  // Reseeds the program's random generator.
  TJMathObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  double E() const;
  double Ln2() const;
  double Ln10() const;
  double Log2E() const;
  double Log10E() const;
  double Sqrt1_2() const;
  double Sqrt2() const;
  double Pi() const;

 private:
  template <double (*F)(double)>
  void DoUnary(TJValueList* args, TJValue& result);
  template <double (*F)(double)>
  void DoInteger(TJValueList* args, TJValue& result);
  void DoAbs(TJValueList* args, TJValue& result);
  void DoAtan2(TJValueList* args, TJValue& result);
  void DoMax(TJValueList* args, TJValue& result);
  void DoMin(TJValueList* args, TJValue& result);
  void DoPow(TJValueList* args, TJValue& result);
  void DoRandom(TJValueList* args, TJValue& result);
};

}  // namespace scrivel
