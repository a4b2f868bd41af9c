#pragma once
#include "AdaptadorCampo.h"

class QLineEdit;

namespace zorv {

// A one-line text box (QLineEdit). Its MaxLength is a typing limit kept beside the widget:
// the widget itself never cuts a text the program writes.
class AdaptadorCampoTexto : public AdaptadorCampo {
public:
    explicit AdaptadorCampoTexto(QLineEdit* edit);

    Tipo Kind() const override { return Tipo::Texto; }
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
    std::optional<QString> PasswordChar() const override;
    bool SetPasswordChar(const QString& c) override;
    std::optional<int> Alignment() const override;
    bool SetAlignment(int v) override;
    std::optional<int> BorderStyle() const override;

private:
    QLineEdit* Edit() const;
};

} // namespace zorv
