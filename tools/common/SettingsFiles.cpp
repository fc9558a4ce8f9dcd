/*
 * Reads keyframe and preset files into settings and writes presets back out as JSON. ReadKeyframes
 * loads the whole file and hands it to the JSON or the CSV reader, and both deliver the same
 * Keyframe records. A preset takes two steps: ReadPreset checks the file's shape and keeps values
 * as text, then PresetSettings matches them against a plugin and its catalogue. PresetText goes
 * the other way, from current values to a file. Problems found in a file leave through Fail as a
 * command line error that starts with the path.
 */
#include "SettingsFiles.h"

#include "EchoedText.h"
#include "NumberText.h"
#include "ParameterJson.h"
#include "TimeText.h"
#include "ToolError.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace toolsupport {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
    throw ToolError(ExitCode::BadCommandLine, path.string() + ": " + reason);
}

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are in the file, so the CSV reader has to drop a
    // trailing carriage return itself.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(path, "cannot open the file");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        Fail(path, "cannot read the file");
    return text.str();
}

nlohmann::ordered_json ParseJson(const std::filesystem::path& path, const std::string& text) {
    // The key whose value is being read, for a number that no double holds.
    std::string key;
    // The parser calls this as it goes, and the latest key seen is remembered so that the error
    // below can name it. Returning true keeps the parsed element; false would drop it from the
    // result.
    const nlohmann::ordered_json::parser_callback_t noteKey =
        [&key](int, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
            if (event == nlohmann::ordered_json::parse_event_t::key)
                key = parsed.get<std::string>();
            return true;
        };
    try {
        return nlohmann::ordered_json::parse(text, noteKey);
    } catch (const nlohmann::json::out_of_range&) {
        // The key is still empty when the number came before any key, as in a bare array of
        // numbers, and the message then says just "a number".
        Fail(path, (key.empty() ? std::string("a number") : "\"" + Echoed(key) + "\"") +
                       ": the number is too large");
    } catch (const nlohmann::json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without its
        // tag; the text it quotes from the file can be long and hold anything.
        const std::string message = error.what();
        const size_t tag = message.find("] ");
        // The message is cut in two at this marker, which is 13 characters long, hence the offset
        // below. The part quoted from the file passes through Echoed, and when there is no marker
        // the whole message does.
        const size_t quoted = message.find("; last read: ");
        const size_t start = tag == std::string::npos ? 0 : tag + 2;
        Fail(path, "not valid JSON: " +
                       (quoted == std::string::npos
                            ? Echoed(message.substr(start))
                            : message.substr(start, quoted - start) +
                                  "; last read: " + Echoed(message.substr(quoted + 13))));
    }
}

std::optional<double> TimeOf(const nlohmann::ordered_json& value) {
    // A negative number fails this test and is no string either, so it ends up as no time at all.
    // Strings such as "1:30" are left to ParseTime.
    if (value.is_number() && value.get<double>() >= 0.0)
        return value.get<double>();
    if (value.is_string())
        return ParseTime(value.get<std::string>());
    return std::nullopt;
}

std::vector<Keyframe> JsonKeyframes(const std::filesystem::path& path, const std::string& text) {
    const nlohmann::ordered_json entries = ParseJson(path, text);
    if (!entries.is_array())
        Fail(path, "expected an array of {\"time\", \"name\", \"value\"} objects");
    std::vector<Keyframe> keyframes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string where = path.string() + " entry " + std::to_string(i + 1);
        const nlohmann::ordered_json& entry = entries[i];
        // The presence tests must come before the lookups: entry is const, and operator[] on a
        // const JSON object must not be given a missing key.
        if (!entry.is_object() || !entry.contains("time") || !entry.contains("name") ||
            !entry.contains("value") || !entry["name"].is_string())
            Fail(path,
                 "entry " + std::to_string(i + 1) + " needs \"time\", \"name\" and \"value\"");
        const std::optional<double> seconds = TimeOf(entry["time"]);
        const std::optional<std::string> value = ValueText(entry["value"]);
        if (!seconds)
            Fail(path, "entry " + std::to_string(i + 1) +
                           ": the time must be seconds of at least 0 or a time such as 1:30");
        if (!value)
            Fail(path, "entry " + std::to_string(i + 1) +
                           ": the value must be a number, true/false or a text");
        keyframes.push_back({*seconds, entry["name"].get<std::string>(), *value, where});
    }
    return keyframes;
}

// A number in any form (a sign, an exponent, "nan", "inf"), or numbers joined by colons.
bool LooksLikeATime(const std::string& text) {
    // Each part between colons must be a number by itself, with no check of its range. "1:99"
    // therefore passes, "time" does not, and an empty text has no parts and gives false.
    std::istringstream parts(text);
    size_t count = 0;
    for (std::string part; std::getline(parts, part, ':'); ++count)
        if (!ParseDecimal(part) && !ParseExact<double>(part))
            return false;
    return count > 0;
}

// The fields of one CSV line; quoted fields may hold commas and doubled quotes.
std::optional<std::vector<std::string>> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, otherwise its first half
            // would end the quoted part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    // A quote still open at the end of the line makes the line invalid, so a quoted field cannot
    // continue on the next line.
    if (quoted)
        return std::nullopt;
    for (std::string& field : fields) {
        // Trimming happens after the quotes are gone, so blanks at the edges of a quoted field are
        // removed as well.
        const size_t first = field.find_first_not_of(" \t");
        field = first == std::string::npos
                    ? std::string()
                    : field.substr(first, field.find_last_not_of(" \t") - first + 1);
    }
    return fields;
}

std::vector<Keyframe> CsvKeyframes(const std::filesystem::path& path, const std::string& text) {
    std::vector<Keyframe> keyframes;
    std::istringstream lines(text);
    size_t number = 0;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines are counted too, so the number in an error message is the line's real
        // position in the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos ||
            line[line.find_first_not_of(" \t")] == '#')
            continue;
        const std::string where = path.string() + ":" + std::to_string(number);
        const std::optional<std::vector<std::string>> fields = CsvFields(line);
        if (!fields || fields->size() != 3)
            Fail(where, "expected time,name,value");
        const std::optional<double> seconds = ParseTime((*fields)[0]);
        // A first line whose time is no number of any form is the header; "-1" or "1:99" is a
        // time out of its range.
        const bool header = first && !seconds && !LooksLikeATime((*fields)[0]);
        // Cleared by the first line that is neither blank nor a comment. A header may therefore
        // follow comments, but a second line of words is reported as a bad time.
        first = false;
        if (header)
            continue;
        if (!seconds)
            Fail(where, "\"" + Echoed((*fields)[0]) +
                            "\" is no time; use seconds of at least 0 or a time such as 1:30");
        keyframes.push_back({*seconds, (*fields)[1], (*fields)[2], where});
    }
    return keyframes;
}

} // namespace

std::vector<Keyframe> ReadKeyframes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    // The first visible character selects the format and the file's extension plays no part: '['
    // means JSON, anything else is read as CSV.
    const size_t start = text.find_first_not_of(" \t\r\n");
    std::vector<Keyframe> keyframes = start != std::string::npos && text[start] == '['
                                          ? JsonKeyframes(path, text)
                                          : CsvKeyframes(path, text);
    // An empty JSON array, a file with only comments and a CSV with only a header all end here.
    if (keyframes.empty())
        Fail(path, "no keyframes in the file");
    return keyframes;
}

Preset ReadPreset(const std::filesystem::path& path) {
    const nlohmann::ordered_json preset = ParseJson(path, ReadText(path));
    if (!preset.is_object() || !preset.contains("parameters") || !preset["parameters"].is_object())
        Fail(path, "expected an object with \"parameters\": {\"NAME\": VALUE, ...}");
    Preset result;
    // The identifier is optional, and one that is not a string counts as absent.
    if (preset.contains("identifier") && preset["identifier"].is_string())
        result.identifier = preset["identifier"].get<std::string>();
    // In file order: two spellings of one name, the later wins.
    for (const auto& [name, value] : preset["parameters"].items()) {
        const std::optional<std::string> text = ValueText(value);
        if (!text)
            Fail(path,
                 "\"" + Echoed(name) + "\": the value must be a number, true/false or a text");
        result.values.emplace_back(name, *text);
    }
    return result;
}

std::vector<ParameterSetting> PresetSettings(const Preset& preset,
                                             const std::filesystem::path& path,
                                             const PluginInfo& info,
                                             const ParameterCatalogue& catalogue) {
    // A preset without an identifier skips this check and is tried on whichever plugin is loaded;
    // its names and values still have to resolve against the catalogue.
    if (!preset.identifier.empty() && preset.identifier != info.identifier)
        throw ToolError(ExitCode::BadCommandLine, path.string() + " is a preset for the plugin " +
                                                      Echoed(preset.identifier) + ", not " +
                                                      info.identifier + " (" + info.name + ")");
    std::vector<ParameterSetting> settings;
    for (const auto& [name, value] : preset.values) {
        // ResolveSetting is not given the file, so its error is caught here and thrown again with
        // the path in front. The first setting that does not fit ends the whole preset.
        try {
            settings.push_back(ResolveSetting(catalogue, name, value));
        } catch (const SettingError& error) {
            Fail(path, error.what());
        }
    }
    return settings;
}

std::string PresetText(const PluginInfo& info, const ParameterCatalogue& catalogue,
                       const ValueReader& value, const TextReader& text) {
    // Starting from an explicit object makes a plugin with nothing to save write {} and not null,
    // which ReadPreset would reject.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const ParameterInfo& parameter : catalogue.Parameters()) {
        if (parameter.type == FF_TYPE_BUFFER || parameter.type == FF_TYPE_EVENT)
            continue;
        const bool isText = IsTextParamType(parameter.type);
        // Only the reader that suits the type is called; the other argument gets a placeholder. A
        // text parameter is thus never asked for a number, nor a numeric one for a text.
        values[parameter.name] = ValueJson(parameter, isText ? 0.0f : value(parameter.index),
                                           isText ? text(parameter.index) : std::string());
    }
    nlohmann::ordered_json preset;
    preset["plugin"] = info.name;
    preset["identifier"] = info.identifier;
    preset["parameters"] = values;
    return preset.dump(2) + "\n";
}

} // namespace toolsupport
