#pragma once
#include <QCheckBox>
#include <QPointer>
#include <array>

#include "ModeloCadastro.h"

class QLabel;

namespace zorv {

// The payment forms: a description as the key and two flags that decide whether a payment in
// that form generates a receivable or a payable. Leaving the last box saves the record.
class frmFormapg : public ModeloCadastro {
    Q_OBJECT
public:
    explicit frmFormapg(QWidget* parent = nullptr);
    ~frmFormapg() override;

    QCheckBox* ChkCp(int i) const { return checks_.at(size_t(i)); }

protected:
    void DefineCampos() override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    QString ExecutaCodigo(int codigo, short& coluna) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::array<QCheckBox*, 2> checks_{};
    QLabel* rotulo_ = nullptr;
    QString descricao_;
    std::array<bool, 2> flags_{};
    // Tab or Shift+Tab was pressed on the last box: the focus it loses next is the user's move.
    bool tabulando_ = false;
};

} // namespace zorv
