#pragma once
// The Y and N keys answer the confirmation dialog whatever else runs: the root key
// handler presses the dialog's Yes or No button when the current mode is a
// confirmation dialog ("ConfirmDlg") that offers them through this interface. Other
// dialogs of that name have no such buttons and are left alone.

class TButtonSprite;

class TYesNoButtons {
  public:
    virtual ~TYesNoButtons() = default;
    // The dialog's buttons, or nil when it has none.
    virtual TButtonSprite* YesButton() const = 0;
    virtual TButtonSprite* NoButton() const = 0;
};
