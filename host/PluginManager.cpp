/*
 * Builds and edits the table of parameters shown to the host. The declare operations go through
 * Append and then fill in what their kind needs; the edit operations look the entry up by its
 * index field with FindEntry and return quietly when there is none. Edits that the host should
 * hear about OR bits into the entry's changeFlags, where they gather until something else clears
 * them.
 */
#include "PluginManager.h"

#include "FFGLTypes.h"

#include <algorithm>
#include <utility>

CFFGLPluginManager::CFFGLPluginManager(bool topLeftOrientationSupported)
    : topLeftOrientationSupported(topLeftOrientationSupported) {}

CFFGLPluginManager::~CFFGLPluginManager() = default;

// Adds at the end without looking for an entry that already has this index; with duplicates,
// FindEntry reaches only the first. The returned reference holds only until the table next grows,
// because the vector may move its entries.
HostParamEntry& CFFGLPluginManager::Append(uint32_t index, const std::string& name, uint32_t type) {
    HostParamEntry entry;
    entry.index = index;
    entry.name = name;
    entry.type = type;
    hostParams.push_back(std::move(entry));
    return hostParams.back();
}

void CFFGLPluginManager::DeclareValueEntry(uint32_t index, const std::string& name, uint32_t type,
                                           float defaultValue) {
    // The single element gives SetEntryElement a slot 0 to write to. Only FF_TYPE_STANDARD is held
    // to 0..1: a default of 1.5 becomes 1.0 there and stays 1.5 for other types.
    HostParamEntry& entry = Append(index, name, type);
    entry.elements.resize(1);
    entry.defaultValue =
        type == FF_TYPE_STANDARD ? std::clamp(defaultValue, 0.0f, 1.0f) : defaultValue;
}

void CFFGLPluginManager::DeclareSwitchEntry(uint32_t index, const std::string& name, uint32_t type,
                                            bool defaultValue) {
    Append(index, name, type).defaultValue = defaultValue ? 1.0f : 0.0f;
}

void CFFGLPluginManager::DeclareOptionEntry(uint32_t index, const std::string& name,
                                            uint32_t elementCount, float defaultValue) {
    HostParamEntry& entry = Append(index, name, FF_TYPE_OPTION);
    // Sizes the list only; labels and values come later through SetEntryElement or
    // SetEntryElements. The default is stored as given, without a check against the elements.
    entry.elements.resize(elementCount);
    entry.defaultValue = defaultValue;
}

void CFFGLPluginManager::DeclareBufferEntry(uint32_t index, const std::string& name,
                                            uint32_t elementCount, uint32_t usage) {
    HostParamEntry& entry = Append(index, name, FF_TYPE_BUFFER);
    entry.elements.resize(elementCount);
    entry.usage = usage;
}

void CFFGLPluginManager::DeclareTextEntry(uint32_t index, const std::string& name, uint32_t type,
                                          const std::string& defaultText) {
    HostParamEntry& entry = Append(index, name, type);
    entry.elements.resize(1);
    entry.defaultText = defaultText;
}

void CFFGLPluginManager::DeclareFileEntry(uint32_t index, const std::string& name,
                                          std::vector<std::string> fileExtensions,
                                          const std::string& defaultPath) {
    HostParamEntry& entry = Append(index, name, FF_TYPE_FILE);
    entry.fileExtensions = std::move(fileExtensions);
    entry.defaultText = defaultPath;
}

// Replaces one existing element and never grows the list: with 3 elements, index 3 is ignored. No
// change flag is raised.
void CFFGLPluginManager::SetEntryElement(uint32_t index, uint32_t elementIndex,
                                         const std::string& label, float value) {
    HostParamEntry* entry = FindEntry(index);
    if (entry == nullptr || elementIndex >= entry->elements.size())
        return;
    entry->elements[elementIndex] = EntryElement{label, value};
}

void CFFGLPluginManager::SetEntryElements(uint32_t index, std::vector<std::string> labels,
                                          const std::vector<float>& values, bool notify) {
    // Labels and values pair up by position, so lists of different lengths are refused before
    // anything is altered.
    HostParamEntry* entry = FindEntry(index);
    if (entry == nullptr || entry->type != FF_TYPE_OPTION || labels.size() != values.size())
        return;
    // Shrinks or grows the list to the new length, so old elements beyond it disappear. Unlike the
    // visibility and name edits, this raises the flag on request even when the content is the
    // same.
    entry->elements.resize(labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        entry->elements[i] = EntryElement{std::move(labels[i]), values[i]};
    if (notify)
        entry->changeFlags |= FF_EVENT_FLAG_ELEMENTS;
}

void CFFGLPluginManager::SetEntryVisible(uint32_t index, bool visible, bool notify) {
    HostParamEntry* entry = FindEntry(index);
    if (entry == nullptr)
        return;
    // Compared before the assignment, which would otherwise hide the difference; setting the same
    // state again raises nothing.
    const bool changed = entry->visible != visible;
    entry->visible = visible;
    if (changed && notify)
        entry->changeFlags |= FF_EVENT_FLAG_VISIBILITY;
}

void CFFGLPluginManager::SetEntryRange(uint32_t index, float low, float high) {
    if (HostParamEntry* entry = FindEntry(index))
        entry->range = ValueSpan{low, high};
}

void CFFGLPluginManager::SetEntryGroup(uint32_t index, const std::string& group) {
    if (HostParamEntry* entry = FindEntry(index))
        entry->group = group;
}

void CFFGLPluginManager::SetEntryDisplayName(uint32_t index, std::string displayName, bool notify) {
    HostParamEntry* entry = FindEntry(index);
    if (entry == nullptr)
        return;
    // Must precede the move below, which overwrites the old name.
    const bool changed = entry->displayName != displayName;
    entry->displayName = std::move(displayName);
    if (changed && notify)
        entry->changeFlags |= FF_EVENT_FLAG_DISPLAY_NAME;
}

void CFFGLPluginManager::RaiseEntryFlags(uint32_t index, uint64_t bits) {
    if (HostParamEntry* entry = FindEntry(index))
        entry->changeFlags |= bits;
}

// A linear search on the index field, not the position in the vector, so indices may have gaps or
// come in any order.
HostParamEntry* CFFGLPluginManager::FindEntry(uint32_t index) {
    auto found =
        std::find_if(hostParams.begin(), hostParams.end(),
                     [index](const HostParamEntry& entry) { return entry.index == index; });
    return found == hostParams.end() ? nullptr : &*found;
}

const HostParamEntry* CFFGLPluginManager::FindEntry(uint32_t index) const {
    // Casting const away is harmless here, as the other overload modifies nothing and the result
    // is const again.
    return const_cast<CFFGLPluginManager*>(this)->FindEntry(index);
}
