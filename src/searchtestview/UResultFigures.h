// The key figures of a search test as the result view and its printed page
// show them: German labels and values written as every view writes a
// figure (UNumberText.h, UMeasureTable.h), the mark for no value where a
// measure is empty (a paper test has no time or order). Free of Qt.
#pragma once

#include <string>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/UMeasureTable.h"

namespace kometora {

struct TFigureLine {
  std::string Label;
  std::string Value;
};

std::vector<TFigureLine> ResultFigures(const TSearchMeasures& AMeasures);


}  // namespace kometora
