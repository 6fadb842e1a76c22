#pragma once

#include <QDialog>

// The support dialog of the help page: the maker's contact data.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent = nullptr);
};
