// The charts of one player's course, made from its figures: what each
// shows, its scale and the words that explain it.
#pragma once

#include "progress/UProgressCourse.h"
#include "progressview/UBarChart.h"
#include "progressview/UDateChart.h"

namespace kometora {

// The horizontal CoC of every test over the date, over the reference band.
TDateChart CocChart(const TProgressCourse& ACourse);
// Targets found left and right in each test.
TBarChart FoundChart(const TProgressCourse& ACourse);
// Minutes per ISO week by side, with the completed and aborted runs.
TBarChart DoseChart(const TProgressCourse& ACourse);
// Avoided ÷ (avoided + exploded) per run, with the tempo behind it.
TDateChart AvoidChart(const TProgressCourse& ACourse);
TDateChart PointsChart(const TProgressCourse& ACourse);

}  // namespace kometora
