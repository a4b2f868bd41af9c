#pragma once
#include <QWidget>
#include <memory>
#include <vector>

#include "ArmazemConsultas.h"
#include "FormContract.h"
#include "VerificaConsulta.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QVBoxLayout;

namespace zorv {

class GBotao;

// The list of saved queries the user may see, from which one is run in a new browse window,
// built in the query builder or deleted. Every statement run has passed the statement check on
// the window's own read-only connection; one the check refuses is listed all the same, and says
// why when it is chosen.
class frmSeleQueries : public QWidget, public FormContract {
    Q_OBJECT
public:
    explicit frmSeleQueries(QWidget* parent = nullptr);
    ~frmSeleQueries() override;

    int vgTipo() const override { return 7; }
    int vgFormID() const override { return 10; }
    int vgCaracteristica() const override { return 0; }
    int vgSituacao() const override { return situacao_; }
    void SetVgSituacao(int s) override { situacao_ = s; }
    int vgTemFiltro = 0;

    // A stored query the user may see (the store's visibility rule; not one that reads what his
    // group may not view) and, for one the check refuses, why: the check's words and the
    // engine's. It stays listed, to be deleted or corrected in the builder.
    struct ConsultaListada {
        QString Nome;
        QString Motivo; // empty when the check accepts it
        QString Detalhe;
    };
    // Those of the store, highest entry number first; none while no statement can be checked
    // (the engine's role is missing or the database cannot be reached).
    static std::vector<ConsultaListada> Listadas(const ArmazemConsultas& armazem,
                                                 const VerificaConsulta& verifica);
    // Whether the list shows the entry, which the check answered so.
    static bool Listada(const EntradaConsulta& entrada, const VerificaConsulta& verifica,
                        const VerificaConsulta::Resposta& resposta);
    // The names of those.
    static QStringList NomesVisiveis(const ArmazemConsultas& armazem, const VerificaConsulta& verifica);
    // Fills a list or a combo box with them.
    void EncheLista(QListWidget* lista) const;
    void EncheLista(QComboBox* lista) const;

    QListWidget* lstConsultas() const { return lstConsultas_; }
    // What the window says when the statements run without the engine's role or the database
    // cannot be reached, or why the query chosen cannot run, in a box that scrolls and grows with
    // the window; hidden otherwise.
    QPlainTextEdit* txtAviso() const { return txtAviso_; }
    GBotao* botOk() const { return botOk_; }
    GBotao* botConstroi() const { return botConstroi_; }
    GBotao* botDel() const { return botDel_; }
    GBotao* botRetorna() const { return botRetorna_; }

    void Executa();
    void Constroi();
    void Apaga();
    // Closes the window, and its frame in the document area.
    void Fecha();

protected:
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizaBotoes();
    // The warning box says why the chosen query cannot run, or what the list as a whole says.
    void MostraAviso();
    void Preenche(const QString& selecionar);
    // The query chosen in the list (its selected row), or null.
    QListWidgetItem* Selecionada() const;
    // The same; with none, says so and answers null.
    QListWidgetItem* Escolhida();

    ArmazemConsultas armazem_;
    // Shared with the browse windows of the runs, whose statements run on its connection.
    std::shared_ptr<VerificaConsulta> verifica_;
    QVBoxLayout* colunaLista_ = nullptr;
    QLabel* labTitMenu_ = nullptr;
    QPlainTextEdit* txtAviso_ = nullptr;
    QListWidget* lstConsultas_ = nullptr;
    GBotao* botOk_ = nullptr;
    GBotao* botConstroi_ = nullptr;
    GBotao* botDel_ = nullptr;
    GBotao* botRetorna_ = nullptr;
    int situacao_ = 1;
};

} // namespace zorv
