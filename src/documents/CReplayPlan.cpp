#include "documents/CReplayPlan.h"

#include "documents/CDocumentSet.h"

namespace {

CMessage Warning(const char* szText) {
    return {szText, "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok};
}

}  // namespace

CReplayPlan CReplayPlan::Make(std::string_view strLastActions, int nLastNumDocs,
                              const CDocumentSet& set) {
    if (strLastActions.empty()) {
        return {{}, Warning("В последний раз никаких действий произведено не было !")};
    }
    const CMessage countWarning =
        Warning("Количество документов не соответствует количеству документов в прошлый раз !");
    if (nLastNumDocs != set.RowCount()) {
        return {{}, countWarning};
    }
    // A text changed outside the program, or a stored count of 0 with a log, would otherwise send
    // indices past the rows; such a text is refused whole rather than replayed in part.
    std::optional<std::vector<CActionPair>> pairs = ParseLastActions(strLastActions);
    if (!pairs || !set.CanReplay(*pairs)) {
        return {{}, countWarning};
    }
    return {std::move(*pairs), std::nullopt};
}
