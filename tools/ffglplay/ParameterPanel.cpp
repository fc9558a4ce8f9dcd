/*
 * Keeps a copy of the plugin's parameter values, draws a widget from each copy and sends what the
 * user changes. Every change, from a widget, Set, Undo or ResetAll, goes through Send, which
 * updates the copy only after the plugin has accepted the value. The vectors parameters, values
 * and drafts run in parallel and are addressed by position, which is not the plugin's own
 * parameter index. Undo has one slot, filled by Send for single changes and by Draw at the end of
 * a slider drag.
 */
#include "ParameterPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

namespace ffglplay {
namespace {

// Must agree with DrawOne: what is left after these exclusions is drawn there as a slider,
// integers with SliderInt and the rest with SliderFloat.
bool IsSlider(uint32_t type) {
    return type != FF_TYPE_BOOLEAN && type != FF_TYPE_EVENT && type != FF_TYPE_OPTION &&
           type != FF_TYPE_BUFFER && !IsTextParamType(type);
}

} // namespace

std::string ShownName(const toolsupport::ParameterInfo& parameter) {
    if (!parameter.displayName.empty())
        return parameter.displayName;
    std::string shown = parameter.name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

ParameterPanel::ParameterPanel(EffectHost& host)
    : parameters(host.Catalogue().Parameters()), values(parameters.size()),
      drafts(parameters.size()) {
    Refresh(host);
}

// Overwrites drafts too, so text typed but not yet sent is lost. Buffers have no value to read and
// keep their empty entry.
void ParameterPanel::Refresh(EffectHost& host) {
    for (size_t position = 0; position < parameters.size(); ++position) {
        const toolsupport::ParameterInfo& parameter = parameters[position];
        if (parameter.type == FF_TYPE_BUFFER)
            continue;
        if (IsTextParamType(parameter.type))
            values[position].text = drafts[position] = host.Text(parameter.index);
        else
            values[position].number = host.Value(parameter.index);
    }
}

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

ParameterPanel::Held ParameterPanel::Default(size_t position) const {
    return Held{parameters[position].defaultValue, parameters[position].defaultText};
}

// When the plugin refuses, values, drafts and undo stay as they were, so a slider falls back to
// the old value while a text field keeps what was typed.
bool ParameterPanel::Send(EffectHost& host, size_t position, const Held& value, bool undoable) {
    if (host.Apply(SettingFor(position, value)) != FF_SUCCESS) {
        refusal = "the plugin refused the value of " + parameters[position].name;
        return false;
    }
    // Runs before the new value is stored, while values still holds the old one. It replaces any
    // earlier undo.
    if (undoable)
        undo.emplace(position, values[position]);
    values[position] = value;
    drafts[position] = value.text;
    return true;
}

bool ParameterPanel::Set(EffectHost& host, const toolsupport::ParameterSetting& setting) {
    // Settings name a parameter by the plugin's index, so its position is searched for. An unknown
    // index returns false without a refusal message.
    for (size_t position = 0; position < parameters.size(); ++position)
        if (parameters[position].index == setting.index)
            return Send(host, position, Held{setting.value, setting.text}, true);
    return false;
}

bool ParameterPanel::Undo(EffectHost& host) {
    if (!undo)
        return false;
    // Copied, because the reset destroys the original. The slot is emptied first, so an undo that
    // is refused cannot be tried again.
    const auto [position, before] = *undo;
    undo.reset();
    return Send(host, position, before, false);
}

void ParameterPanel::ResetAll(EffectHost& host) {
    for (size_t position = 0; position < parameters.size(); ++position) {
        const uint32_t type = parameters[position].type;
        // Sending an event would trigger it, so events are left out.
        if (type != FF_TYPE_BUFFER && type != FF_TYPE_EVENT)
            Send(host, position, Default(position), false);
    }
    // One slot cannot restore many parameters, so the undo is dropped.
    undo.reset();
}

bool ParameterPanel::Draw(EffectHost& host) {
    bool changed = false;
    places.clear();
    for (size_t position = 0; position < parameters.size(); ++position) {
        ImGui::PushID(static_cast<int>(position));
        // Taken before DrawOne, which may already send a new value in the frame the slider is
        // pressed.
        const Held before = values[position];
        // DrawOne stands first, so that every widget is drawn even after one has changed.
        changed = DrawOne(host, position) || changed;
        // ImGui reports on the last item submitted, so nothing may be drawn between DrawOne and
        // the item queries below.
        const ImVec2 low = ImGui::GetItemRectMin();
        const ImVec2 high = ImGui::GetItemRectMax();
        places.push_back({parameters[position].name, static_cast<int>(low.x),
                          static_cast<int>(low.y), static_cast<int>(high.x - low.x),
                          static_cast<int>(high.y - low.y)});
        // A drag sends many values; undo goes back to where it started.
        if (IsSlider(parameters[position].type)) {
            if (ImGui::IsItemActivated())
                dragStart.emplace(position, before);
            // Dragging from 0.2 by way of 0.5 to 0.8 sends each value without undo; on release the
            // slot receives the 0.2 saved at the press.
            if (ImGui::IsItemDeactivatedAfterEdit() && dragStart && dragStart->first == position)
                undo = std::exchange(dragStart, std::nullopt);
        }
        if (parameters[position].type != FF_TYPE_EVENT &&
            parameters[position].type != FF_TYPE_BUFFER) {
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s: right-click for the default",
                                  parameters[position].name.c_str());
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
                changed = Send(host, position, Default(position), true) || changed;
        }
        ImGui::PopID();
    }
    return changed;
}

bool ParameterPanel::DrawOne(EffectHost& host, size_t position) {
    const toolsupport::ParameterInfo& parameter = parameters[position];
    const std::string label = ShownName(parameter);
    Held value = values[position];
    switch (parameter.type) {
    case FF_TYPE_BOOLEAN: {
        bool on = value.number >= 0.5f;
        if (!ImGui::Checkbox(label.c_str(), &on))
            return false;
        value.number = on ? 1.0f : 0.0f;
        return Send(host, position, value, true);
    }
    case FF_TYPE_EVENT:
        return ImGui::Button(label.c_str()) && Send(host, position, Held{1.0f, {}}, false);
    case FF_TYPE_OPTION: {
        const std::vector<toolsupport::ParameterOption>& options = parameter.options;
        // The first option is shown when none equals the held value. That alone sends nothing;
        // only a pick does.
        size_t chosen = 0;
        for (size_t option = 0; option < options.size(); ++option)
            if (options[option].value == value.number)
                chosen = option;
        const char* preview = options.empty() ? "" : options[chosen].label.c_str();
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
        return picked && Send(host, position, value, true);
    }
    case FF_TYPE_BUFFER:
        ImGui::TextDisabled("%s (buffer)", label.c_str());
        return false;
    case FF_TYPE_INTEGER: {
        // Rounded, since a cast would turn a held 2.9999 into 2.
        int number = static_cast<int>(std::lround(value.number));
        if (!ImGui::SliderInt(label.c_str(), &number, static_cast<int>(parameter.low),
                              static_cast<int>(parameter.high)))
            return false;
        value.number = static_cast<float>(number);
        return Send(host, position, value, false);
    }
    default:
        break;
    }
    if (IsTextParamType(parameter.type)) {
        // Sent when the field is left or Enter pressed, not at every letter.
        ImGui::InputText(label.c_str(), &drafts[position]);
        if (!ImGui::IsItemDeactivatedAfterEdit())
            return false;
        value.text = drafts[position];
        return Send(host, position, value, true);
    }
    if (!ImGui::SliderFloat(label.c_str(), &value.number, parameter.low, parameter.high, "%.3f"))
        return false;
    return Send(host, position, value, false);
}

} // namespace ffglplay
