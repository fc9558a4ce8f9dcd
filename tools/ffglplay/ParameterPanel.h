// A widget for every parameter of the hosted effect, as the host table describes it: a slider
// for standard and integer parameters (with the decimals its range needs), a colour editor for
// an RGB or HSBA colour group, a checkbox for booleans, a combo for options, a button for events,
// a text field for texts and files. Values go to the plugin as they change; one or all can go
// back to their defaults (right-click a widget, or "Reset all"), and the last change can be
// undone.
#pragma once

#include "EffectHost.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ffglplay {

// Where a widget was drawn, in window pixels from the top left.
struct WidgetPlace {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The place of the ImGui item drawn last.
WidgetPlace LastItemPlace(const std::string& name);

class ParameterPanel {
public:
    // Reads what the instance holds now.
    explicit ParameterPanel(EffectHost& host);

    // ImGui widgets inside the current window. True when a value went to the plugin.
    bool Draw(EffectHost& host);
    // Sends a setting, as a widget would, so that it can be undone. False when refused.
    bool Set(EffectHost& host, const toolsupport::ParameterSetting& setting);
    bool Undo(EffectHost& host);
    bool CanUndo() const { return !undo.empty(); }
    void ResetAll(EffectHost& host);
    // Reads the values back from the instance, after settings that bypassed the panel.
    void Refresh(EffectHost& host);

    // The widgets of the last Draw, by the name of their (first) parameter.
    const std::vector<WidgetPlace>& Places() const { return places; }

    // Why the plugin refused the last value it refused; cleared when read.
    std::optional<std::string> TakeRefusal() { return std::exchange(refusal, std::nullopt); }

private:
    struct Held {
        float number = 0.0f;
        std::string text;
    };
    // Values by parameter position.
    using Values = std::vector<std::pair<size_t, Held>>;

    enum class WidgetKind { Single, ColourRgb, ColourHsba };
    // One widget: a parameter, or the consecutive parameters of a colour group.
    struct Widget {
        WidgetKind kind = WidgetKind::Single;
        size_t first = 0;
        size_t count = 1;
    };

    bool Send(EffectHost& host, size_t position, const Held& value);
    // Sends every value; the values before become the undo when asked. True when one went.
    bool Change(EffectHost& host, const Values& changes, bool undoable);
    Values Current(const Widget& widget) const;
    Values Defaults(const Widget& widget) const;
    bool DrawOne(EffectHost& host, const Widget& widget);
    bool DrawColour(EffectHost& host, const Widget& widget);
    toolsupport::ParameterSetting SettingFor(size_t position, const Held& value) const;
    bool IsContinuous(const Widget& widget) const;

    std::vector<toolsupport::ParameterInfo> parameters;
    std::vector<Widget> widgets;
    std::vector<Held> values;
    // Text fields as typed, sent when left.
    std::vector<std::string> drafts;
    // The values the last change replaced.
    Values undo;
    // The widget being dragged and its values before the drag.
    std::optional<std::pair<size_t, Values>> dragStart;
    std::optional<std::string> refusal;
    std::vector<WidgetPlace> places;
};

// What hosts show: the display name, or the name with spaces for underscores.
std::string ShownName(const toolsupport::ParameterInfo& parameter);

} // namespace ffglplay
