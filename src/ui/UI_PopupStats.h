// The statistics screen, from the HUD: play time, kills, highest levels, fusions, gold and
// diamonds earned and spent, skills used, videos watched, and a chart of the enemy level reached
// over play time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

class UI_PopupStats : public UI_Popup {
public:
    engine::Handle<engine::Text> Names;   // one line per figure
    engine::Handle<engine::Text> Values;  // the figures, line for line
    engine::Handle<engine::GameObject> Chart;
    std::vector<engine::Handle<engine::Image>> Bars;  // the chart's columns, left to right
    engine::Handle<engine::Text> ChartTop;    // the highest level on the chart
    engine::Handle<engine::Text> ChartSpan;   // the play time the chart spans

    // Fills the figures and draws the chart.
    void Open();
    void OnClose() override;
    // Shown: its figures written again in the language now saved.
    void Relabel() override {
        if (IsOpen()) Open();
    }

    // Column heights (0..1) of a level track over `columns` equal slices of its play time: each
    // column shows the level reached by the end of its slice.
    static std::vector<float> ChartColumns(const std::vector<std::pair<int, int>>& track, int columns, int& topLevel);
};
