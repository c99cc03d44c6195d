// The tables of the store: localisation, constants, the rename tables read
// from the script bundle, and the typed accessors of tables by file name.

#include "shell/global_data.h"
#include "shell/loaded_bundles.h"
#include "shell/logger.h"
#include "shell/messages.h"

namespace zoka {
namespace {

constexpr std::u16string_view kLocalizationFile = u"ST_Localization";
constexpr std::u16string_view kLocalizationKey = u"MSG_KEY";
constexpr std::u16string_view kLocalizationText = u"MSG_CONTENT";
constexpr std::u16string_view kConstantsFile = u"ST_ValueConst";
constexpr std::u16string_view kConstantsKey = u"name";
constexpr std::u16string_view kConstantsValue = u"value";

}  // namespace

// ---- Localisation and constants ---------------------------------------------------------------

void GlobalData::Initialize() {
    gLocalization = make<CsvTable>(kLocalizationFile, kLocalizationKey);
    gConstValue = make<CsvTable>(kConstantsFile, kConstantsKey);
}

std::u16string GlobalData::GetLocalString(std::u16string_view key) {
    std::u16string mapped = MapMsgKey(key);
    if (!gLocalization) Initialize();
    std::u16string text = gLocalization->GetString(mapped, kLocalizationText);
    return text.empty() ? mapped : text;
}

void GlobalData::LoadLocalization(std::u16string_view fileName) {
    gLocalization = make<CsvTable>(fileName, kLocalizationKey);
    ClearRenameTables();
    refillRenameTables();
}

void GlobalData::refillRenameTables() {
    Ref<engine::Bundle> bundle = LoadedBundles::script();
    if (!bundle) {
        Logger::LogError(shell::msg::kNoScriptBundle);
        return;
    }
    Ref<engine::TextAsset> asset = bundle->load(kRenameAssetName);
    if (!asset) {
        Logger::LogError(shell::msg::kNoRenameAsset);
        return;
    }
    RenameAssetResult result = readRenameAsset(asset->bytes(), renameMask_);
    if (!result.ok()) {
        Logger::LogError(result.error);
        return;
    }
    SetRenameTables(std::move(result.tables));
}

void GlobalData::LoadConstValues(std::u16string_view fileName) {
    gConstValue = make<CsvTable>(fileName, kConstantsKey);
}

std::u16string GlobalData::GetConstString(std::u16string_view key) const {
    return gConstValue ? gConstValue->GetString(key, kConstantsValue) : std::u16string();
}

std::int32_t GlobalData::GetConstInt(std::u16string_view key) const {
    return gConstValue ? gConstValue->GetInt(key, kConstantsValue) : 0;
}

// ---- Tables by file name ----------------------------------------------------------------------

void GlobalData::storeCsv(std::u16string_view fileName, Ref<CsvTable> table) {
    gCsvs.insert_or_assign(std::u16string(fileName), std::move(table));
}

Ref<CsvTable> GlobalData::GetCsv(std::u16string_view fileName) const {
    const auto it = gCsvs.find(fileName);
    return it == gCsvs.end() ? Ref<CsvTable>() : it->second;
}

std::vector<std::int32_t> GlobalData::GetKeysAsInt(std::u16string_view fileName) const {
    Ref<CsvTable> t = GetCsv(fileName);
    return t ? t->GetKeysAsInt() : std::vector<std::int32_t>();
}

std::vector<std::pair<std::int32_t, std::int32_t>> GlobalData::GetKeyPairs(
    std::u16string_view fileName) const {
    Ref<CsvTable> t = GetCsv(fileName);
    return t ? t->GetKeyPairs() : std::vector<std::pair<std::int32_t, std::int32_t>>();
}

std::u16string GlobalData::GetCsvString(std::u16string_view f, std::u16string_view k,
                                        std::u16string_view c) const {
    Ref<CsvTable> t = GetCsv(f);
    return t ? t->GetString(k, c) : std::u16string();
}

std::int32_t GlobalData::GetCsvInt(std::u16string_view f, std::u16string_view k,
                                   std::u16string_view c) const {
    Ref<CsvTable> t = GetCsv(f);
    return t ? t->GetInt(k, c) : 0;
}

bool GlobalData::GetCsvBool(std::u16string_view f, std::u16string_view k,
                            std::u16string_view c) const {
    return cellBool(GetCsvString(f, k, c));
}

float GlobalData::GetCsvFloat(std::u16string_view f, std::u16string_view k,
                              std::u16string_view c) const {
    return cellFloat(GetCsvString(f, k, c));
}

engine::Rect GlobalData::GetCsvRect(std::u16string_view f, std::u16string_view k,
                                    std::u16string_view c) const {
    return cellRect(GetCsvString(f, k, c));
}

std::vector<engine::Vector2> GlobalData::GetCsvVector2List(std::u16string_view f,
                                                           std::u16string_view k,
                                                           std::u16string_view c) const {
    return cellVector2List(GetCsvString(f, k, c));
}

std::vector<engine::Vector3> GlobalData::GetCsvVector3List(std::u16string_view f,
                                                           std::u16string_view k,
                                                           std::u16string_view c) const {
    return cellVector3List(GetCsvString(f, k, c));
}

std::vector<std::int32_t> GlobalData::GetCsvIntList(std::u16string_view f, std::u16string_view k,
                                                    std::u16string_view c) const {
    return cellIntList(GetCsvString(f, k, c));
}

std::vector<float> GlobalData::GetCsvFloatList(std::u16string_view f, std::u16string_view k,
                                               std::u16string_view c) const {
    return cellFloatList(GetCsvString(f, k, c));
}

std::vector<std::u16string> GlobalData::GetCsvStringList(std::u16string_view f,
                                                         std::u16string_view k,
                                                         std::u16string_view c) const {
    return cellStringList(GetCsvString(f, k, c));
}

std::vector<std::vector<std::int32_t>> GlobalData::GetCsvDictionaryList(
    std::u16string_view f, std::u16string_view k, std::u16string_view c) const {
    return cellDictionaryList(GetCsvString(f, k, c));
}

std::vector<std::vector<float>> GlobalData::GetCsvDictionaryListFloat(std::u16string_view f,
                                                                      std::u16string_view k,
                                                                      std::u16string_view c) const {
    return cellDictionaryListFloat(GetCsvString(f, k, c));
}

}  // namespace zoka
