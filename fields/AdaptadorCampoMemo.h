/*
 * Declares the adapter for a memo's QPlainTextEdit with text, selection, MaxLength and Locked
 * members. Edit() gives the typed widget, or null once it is gone, and every member checks it.
 */
#pragma once
#include "AdaptadorCampo.h"

class QPlainTextEdit;

namespace zorv {

// A multi-line text box (QPlainTextEdit), the control of a memo field.
class AdaptadorCampoMemo : public AdaptadorCampo {
public:
    // Also makes Tab move focus out of the box instead of typing a tab.
    explicit AdaptadorCampoMemo(QPlainTextEdit* edit);

    Tipo Kind() const override { return Tipo::Memo; }
    std::optional<QString> Text() const override;
    bool SetText(const QString& texto) override;
    std::optional<int> SelStart() const override;
    bool SetSelStart(int v) override;
    std::optional<int> SelLength() const override;
    bool SetSelLength(int v) override;
    std::optional<QString> SelText() const override;
    bool SetSelText(const QString& texto) override;
    std::optional<int> MaxLength() const override;
    bool SetMaxLength(int v) override;
    std::optional<bool> Locked() const override;
    bool SetLocked(bool v) override;

private:
    // Null also for a widget that is not a QPlainTextEdit.
    QPlainTextEdit* Edit() const;
};

} // namespace zorv
