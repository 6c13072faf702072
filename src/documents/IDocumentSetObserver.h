#pragma once

// What a view of the document set hears about its changes. Structural changes come in pairs: the
// Begin call arrives before the set changes, the End call after it, so a Qt item model can bracket
// them with its own begin.../end... calls. Every method does nothing unless overridden.
class IDocumentSetObserver {
public:
    virtual ~IDocumentSetObserver() = default;

    // The whole set is replaced (emptied before a load).
    virtual void OnBeginReset() {}
    virtual void OnEndReset() {}

    // One row arrives at nRow; the rows from nRow on move one place down.
    virtual void OnBeginInsertRow(int /*nRow*/) {}
    virtual void OnEndInsertRow() {}

    // The row at nRow leaves; the rows after it move one place up.
    virtual void OnBeginRemoveRow(int /*nRow*/) {}
    virtual void OnEndRemoveRow() {}

    // The row at nFrom ends at index nTo (nFrom != nTo); the rows between shift one place towards
    // nFrom. Qt names the destination as the row before which the moved row is put: that is nTo
    // when the row moves up and nTo + 1 when it moves down.
    virtual void OnBeginMoveRow(int /*nFrom*/, int /*nTo*/) {}
    virtual void OnEndMoveRow() {}

    // The texts of rows nFirst to nLast (inclusive) may read differently now: their records
    // changed or their positions did.
    virtual void OnRowTextsChanged(int /*nFirst*/, int /*nLast*/) {}

    // The action log now holds nActionCount values; undo is possible while it is not 0.
    virtual void OnActionsChanged(int /*nActionCount*/) {}

    // A deletion made nRow the current row: the view selects and focuses it. -1 when the set has
    // become empty.
    virtual void OnSelectRow(int /*nRow*/) {}
};
