#pragma once

// An inner page whose fields are stored by its own save button. Leaving it
// with edits not stored yet asks whether to store them first.
class EditedPage {
public:
    virtual ~EditedPage() = default;
    // Whether the fields differ from what was last loaded or stored.
    virtual bool hasUnsavedEdits() const = 0;
    // Stores the fields as the page's save button does, with its messages;
    // false when the save was refused or failed.
    virtual bool saveEdits() = 0;
};
