#pragma once
#include <QPointer>

#include "ModeloTarefa.h"

namespace zorv {

class FormataCampos;
class GBotao;
class frmOrd_serv;

// The quotation import: a small dialog that keeps the order and customer of the service order
// form that opened it, offers that customer's open quotations and imports one (ImportacaoOrcamento),
// then repositions the order form. It closes only after the handler that asked for it returned.
class frmFrm00638 : public ModeloTarefa {
    Q_OBJECT
public:
    static constexpr int kFormId = 638;

    explicit frmFrm00638(QWidget* parent = nullptr);
    ~frmFrm00638() override;

    QString Executar(int codigo, short* vgColumn = nullptr) override;

    FormataCampos* Lblcod_orc = nullptr;
    FormataCampos* Lblcod_os = nullptr;
    FormataCampos* Lblcod_cli = nullptr;
    GBotao* botOk = nullptr;
    GBotao* botCancela = nullptr;

    // True when the last import was cancelled or failed.
    bool vgCancelou = false;

protected:
    void Inicia() override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CarregaVariaveis();
    void EscondeOcultos();
    void DefineListaOrcamentos();
    void Ok();
    void ImportaItensOrcamento();
    void FechaDepois();

    QString orcamento_, ordem_, cliente_;
    QPointer<frmOrd_serv> ordemServico_;
    bool ocupado_ = false;
    bool podeFechar_ = false;
    bool fechando_ = false;
};

} // namespace zorv
