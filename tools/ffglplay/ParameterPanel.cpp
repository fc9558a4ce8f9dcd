/*
 * Keeps a copy of the effect's parameter values and shows it as ImGui widgets that send edits to
 * the host. The constructor groups consecutive parameters into widgets, and Draw runs through
 * these once per frame. Values reach the plugin through Send, which updates the copy once the host
 * has accepted them. Change wraps Send for edits that are complete in one step and can record what
 * they replaced, while sliders and colour editors get their undo from Draw when the drag ends.
 */
#include "ParameterPanel.h"

#include "ValueDigits.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace ffglplay {
namespace {

constexpr std::array<uint32_t, 3> rgbTypes{FF_TYPE_RED, FF_TYPE_GREEN, FF_TYPE_BLUE};
constexpr std::array<uint32_t, 4> hsbaTypes{FF_TYPE_HUE, FF_TYPE_SATURATION, FF_TYPE_BRIGHTNESS,
                                            FF_TYPE_ALPHA};
// Right-click gives the default, as on every other widget, and the panel's tooltip shows.
constexpr ImGuiColorEditFlags colourFlags =
    ImGuiColorEditFlags_NoOptions | ImGuiColorEditFlags_NoTooltip;

// Works by exclusion: a type without a widget of its own counts as a slider, including a colour
// channel that is not part of a full group.
bool IsSlider(uint32_t type) {
    return type != FF_TYPE_BOOLEAN && type != FF_TYPE_EVENT && type != FF_TYPE_OPTION &&
           type != FF_TYPE_BUFFER && !IsTextParamType(type);
}

template <size_t Count>
bool StartsGroup(const std::vector<toolsupport::ParameterInfo>& parameters, size_t position,
                 const std::array<uint32_t, Count>& types) {
    // Near the end of the list too few parameters may remain for a whole group, and the loop below
    // would read past them.
    if (position + Count > parameters.size())
        return false;
    for (size_t channel = 0; channel < Count; ++channel)
        if (parameters[position + channel].type != types[channel])
            return false;
    return true;
}

// A colour channel within its range as 0..1, as colour editors take it, and back.
float Fraction(const toolsupport::ParameterInfo& parameter, float value) {
    const float span = parameter.high - parameter.low;
    // A range of zero width would divide by zero. In a range of -1 to 1, a value of 0.5 becomes
    // 1.5 / 2 = 0.75.
    return span == 0.0f ? 0.0f : std::clamp((value - parameter.low) / span, 0.0f, 1.0f);
}

float FromFraction(const toolsupport::ParameterInfo& parameter, float fraction) {
    return parameter.low + fraction * (parameter.high - parameter.low);
}

} // namespace

std::string ShownName(const toolsupport::ParameterInfo& parameter) {
    if (!parameter.displayName.empty())
        return parameter.displayName;
    std::string shown = parameter.name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

WidgetPlace LastItemPlace(const std::string& name) {
    const ImVec2 low = ImGui::GetItemRectMin();
    const ImVec2 high = ImGui::GetItemRectMax();
    return {name, static_cast<int>(low.x), static_cast<int>(low.y),
            static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y)};
}

// The three vectors run in parallel: a position means the same parameter in each. The sizes are
// taken from the member parameters, which is declared before the other two and so is already
// filled.
ParameterPanel::ParameterPanel(EffectHost& host)
    : parameters(host.Catalogue().Parameters()), values(parameters.size()),
      drafts(parameters.size()) {
    // Stepping by the widget's count puts each parameter in exactly one widget. With red, green
    // and blue at positions 2 to 4, the group starts at 2 and the search goes on at 5. An
    // incomplete run falls back to single widgets.
    for (size_t position = 0; position < parameters.size();) {
        Widget widget{WidgetKind::Single, position, 1};
        if (StartsGroup(parameters, position, rgbTypes))
            widget = {WidgetKind::ColourRgb, position, rgbTypes.size()};
        else if (StartsGroup(parameters, position, hsbaTypes))
            widget = {WidgetKind::ColourHsba, position, hsbaTypes.size()};
        widgets.push_back(widget);
        position += widget.count;
    }
    Refresh(host);
}

void ParameterPanel::Refresh(EffectHost& host) {
    for (size_t position = 0; position < parameters.size(); ++position) {
        const toolsupport::ParameterInfo& parameter = parameters[position];
        // A buffer's value is not read back; its entry keeps the initial zero and empty text.
        if (parameter.type == FF_TYPE_BUFFER)
            continue;
        if (IsTextParamType(parameter.type))
            values[position].text = drafts[position] = host.Text(parameter.index);
        else
            values[position].number = host.Value(parameter.index);
    }
}

// Fills in both the number and the text; isText tells which of them applies.
toolsupport::ParameterSetting ParameterPanel::SettingFor(size_t position, const Held& value) const {
    const toolsupport::ParameterInfo& parameter = parameters[position];
    toolsupport::ParameterSetting setting;
    setting.index = parameter.index;
    setting.name = parameter.name;
    setting.isText = IsTextParamType(parameter.type);
    setting.value = value.number;
    setting.text = value.text;
    return setting;
}

ParameterPanel::Values ParameterPanel::Current(const Widget& widget) const {
    Values current;
    for (size_t position = widget.first; position < widget.first + widget.count; ++position)
        current.emplace_back(position, values[position]);
    return current;
}

ParameterPanel::Values ParameterPanel::Defaults(const Widget& widget) const {
    Values defaults;
    for (size_t position = widget.first; position < widget.first + widget.count; ++position)
        defaults.emplace_back(
            position, Held{parameters[position].defaultValue, parameters[position].defaultText});
    return defaults;
}

bool ParameterPanel::Send(EffectHost& host, size_t position, const Held& value) {
    // A refused value leaves the copy as it was, so the panel goes on showing what the plugin last
    // accepted.
    if (host.Apply(SettingFor(position, value)) != FF_SUCCESS) {
        refusal = "the plugin refused the value of " + parameters[position].name;
        return false;
    }
    values[position] = value;
    drafts[position] = value.text;
    return true;
}

bool ParameterPanel::Change(EffectHost& host, const Values& changes, bool undoable) {
    Values before;
    for (const auto& [position, value] : changes) {
        // Copied before Send, which overwrites the entry on success.
        const Held previous = values[position];
        if (Send(host, position, value))
            before.emplace_back(position, previous);
    }
    // Only accepted values are in the list, so undo does not touch a channel that was refused. If
    // all were refused, the earlier undo stays available.
    if (undoable && !before.empty())
        undo = before;
    return !before.empty();
}

bool ParameterPanel::Set(EffectHost& host, const toolsupport::ParameterSetting& setting) {
    // The setting carries the parameter's index, which has to be translated to a position in the
    // vectors. An unknown index sends nothing.
    for (size_t position = 0; position < parameters.size(); ++position)
        if (parameters[position].index == setting.index)
            return Change(host, {{position, Held{setting.value, setting.text}}}, true);
    return false;
}

bool ParameterPanel::Undo(EffectHost& host) {
    // The stored values are taken out before they are sent and the change is not recorded, so a
    // second call has nothing to do and there is no redo.
    return Change(host, std::exchange(undo, {}), false);
}

void ParameterPanel::ResetAll(EffectHost& host) {
    for (const Widget& widget : widgets) {
        // Sending an event its value could trigger it, and buffers have no value here. Testing the
        // first parameter is enough, since colour groups begin with red or hue.
        const uint32_t type = parameters[widget.first].type;
        if (type != FF_TYPE_BUFFER && type != FF_TYPE_EVENT)
            Change(host, Defaults(widget), false);
    }
    // The stored values predate the reset, and bringing back a single one of them would mix old
    // and default settings.
    undo.clear();
}

bool ParameterPanel::IsContinuous(const Widget& widget) const {
    return widget.kind != WidgetKind::Single || IsSlider(parameters[widget.first].type);
}

bool ParameterPanel::Draw(EffectHost& host) {
    bool changed = false;
    places.clear();
    for (size_t number = 0; number < widgets.size(); ++number) {
        const Widget& widget = widgets[number];
        const toolsupport::ParameterInfo& first = parameters[widget.first];
        // Two parameters may share a shown name, and ImGui derives a widget's identity from its
        // label; the number keeps them apart.
        ImGui::PushID(static_cast<int>(number));
        // Taken before drawing, because the click that activates a slider can already change its
        // value in the same frame.
        Values before = Current(widget);
        // DrawOne stands on the left so that it runs in every case; the other way round, one
        // change would stop the remaining widgets from being drawn.
        changed = DrawOne(host, widget) || changed;
        // Has to follow the widget directly, as it asks ImGui for the last item, and so do the
        // item queries below.
        places.push_back(LastItemPlace(first.name));
        // A drag sends many values; undo goes back to where it started.
        if (IsContinuous(widget)) {
            if (ImGui::IsItemActivated())
                dragStart.emplace(number, std::move(before));
            // A click that edits nothing does not get here, so the previous undo survives it. The
            // number check makes sure the saved values belong to this widget.
            if (ImGui::IsItemDeactivatedAfterEdit() && dragStart && dragStart->first == number)
                undo = std::exchange(dragStart, std::nullopt)->second;
        }
        if (first.type != FF_TYPE_EVENT && first.type != FF_TYPE_BUFFER) {
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s: right-click for the default", first.name.c_str());
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
                changed = Change(host, Defaults(widget), true) || changed;
        }
        ImGui::PopID();
    }
    return changed;
}

bool ParameterPanel::DrawColour(EffectHost& host, const Widget& widget) {
    // Sized for the larger group; an RGB group uses the first three entries.
    std::array<float, hsbaTypes.size()> colour{};
    for (size_t channel = 0; channel < widget.count; ++channel) {
        const size_t position = widget.first + channel;
        colour[channel] = Fraction(parameters[position], values[position].number);
    }
    const std::string label = ShownName(parameters[widget.first]);
    const bool edited = widget.kind == WidgetKind::ColourRgb
                            ? ImGui::ColorEdit3(label.c_str(), colour.data(), colourFlags)
                            : ImGui::ColorEdit4(label.c_str(), colour.data(),
                                                colourFlags | ImGuiColorEditFlags_InputHSV |
                                                    ImGuiColorEditFlags_DisplayHSV |
                                                    ImGuiColorEditFlags_AlphaPreviewHalf);
    if (!edited)
        return false;
    Values changes;
    for (size_t channel = 0; channel < widget.count; ++channel) {
        const size_t position = widget.first + channel;
        const float value = FromFraction(parameters[position], colour[channel]);
        // Channels that come out unchanged are not sent, which spares the plugin needless
        // settings.
        if (value != values[position].number)
            changes.emplace_back(position, Held{value, {}});
    }
    // Not undoable here, because this runs for every step of a drag; Draw stores the values from
    // its start.
    return Change(host, changes, false);
}

// Returns true when the plugin accepted a value. Checkboxes, combos and texts finish in one step
// and go through Change with undo, while sliders call Send directly and leave the undo to Draw.
bool ParameterPanel::DrawOne(EffectHost& host, const Widget& widget) {
    if (widget.kind != WidgetKind::Single)
        return DrawColour(host, widget);
    const size_t position = widget.first;
    const toolsupport::ParameterInfo& parameter = parameters[position];
    const std::string label = ShownName(parameter);
    Held value = values[position];
    switch (parameter.type) {
    case FF_TYPE_BOOLEAN: {
        bool on = value.number >= 0.5f;
        if (!ImGui::Checkbox(label.c_str(), &on))
            return false;
        value.number = on ? 1.0f : 0.0f;
        return Change(host, {{position, value}}, true);
    }
    case FF_TYPE_EVENT:
        // Sent without Change, so pressing a button does not replace the stored undo.
        return ImGui::Button(label.c_str()) && Send(host, position, Held{1.0f, {}});
    case FF_TYPE_OPTION: {
        const std::vector<toolsupport::ParameterOption>& options = parameter.options;
        // A value that matches no option shows the first one. With an empty list the preview must
        // not index into it.
        size_t chosen = 0;
        for (size_t option = 0; option < options.size(); ++option)
            if (options[option].value == value.number)
                chosen = option;
        const char* preview = options.empty() ? "" : options[chosen].label.c_str();
        // The choice is sent after EndCombo, which ImGui requires whenever BeginCombo returned
        // true; returning from inside the loop would skip it.
        bool picked = false;
        if (ImGui::BeginCombo(label.c_str(), preview)) {
            for (size_t option = 0; option < options.size(); ++option) {
                if (ImGui::Selectable(options[option].label.c_str(), option == chosen)) {
                    value.number = options[option].value;
                    picked = true;
                }
            }
            ImGui::EndCombo();
        }
        return picked && Change(host, {{position, value}}, true);
    }
    case FF_TYPE_BUFFER:
        ImGui::TextDisabled("%s (buffer)", label.c_str());
        return false;
    case FF_TYPE_INTEGER: {
        // Rounded to the nearest whole number, so a held 2.6 shows as 3 where a plain cast would
        // give 2.
        int number = static_cast<int>(std::lround(value.number));
        if (!ImGui::SliderInt(label.c_str(), &number, static_cast<int>(parameter.low),
                              static_cast<int>(parameter.high)))
            return false;
        value.number = static_cast<float>(number);
        return Send(host, position, value);
    }
    default:
        break;
    }
    if (IsTextParamType(parameter.type)) {
        // Sent when the field is left or Enter pressed, not at every letter.
        ImGui::InputText(label.c_str(), &drafts[position]);
        // Until the edit ends, the typed text lives in the draft across frames, and the value the
        // plugin holds is unchanged.
        if (!ImGui::IsItemDeactivatedAfterEdit())
            return false;
        value.text = drafts[position];
        return Change(host, {{position, value}}, true);
    }
    // A drag lands on values shown, e.g. whole lines for Lines.
    if (!ImGui::SliderFloat(label.c_str(), &value.number, parameter.low, parameter.high,
                            ValueFormat(parameter).c_str()))
        return false;
    return Send(host, position, value);
}

} // namespace ffglplay
