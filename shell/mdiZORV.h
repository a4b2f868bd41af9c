#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

#include "Abridores.h"
#include "AtualizaBotoes.h"
#include "Contexto.h"
#include "FormContract.h"
#include "MenusZORV.h"
#include "ServicosShell.h"

class QLabel;
class QMdiSubWindow;
class QMenu;

namespace zorv {

class BarraFerramentas;
class DespachoComandos;
class FundoPrincipal;
class GRecordSet;
class GAreaMDI;
class LogoLateral;

// The main window: hosts the menus, the toolbar and the MDI area where the child forms live,
// and gives the libraries its services (ctx().shell) while it exists. Each feature lives in
// its own class; this one wires them to the window's life.
class mdiZORV : public QMainWindow, public ServicosShell, public FormContract {
    Q_OBJECT
public:
    explicit mdiZORV(QWidget* parent = nullptr);
    ~mdiZORV() override;

    GAreaMDI* AreaMDI() const { return area_; }
    BarraFerramentas* Barra() const { return barra_; }
    Abridores& Abre() { return abridores_; }
    QAction* Acao(int comando) const { return acoes_[size_t(comando)]; }
    // A menu entry's action by its name ("Menu_Salva", "Menu_309(4)").
    QAction* Menu(const QString& nome) const { return menus_.value(nome); }
    QMenu* MenuPropGrades() const { return menuPropGrades_; }
    QMenu* MenuOperadores() const { return menuOperadores_; }
    FundoPrincipal& Fundo() { return *fundo_; }
    const EstadoBotoes& EstadoAtual() const { return estado_; }

    // The active child form; null when none is open.
    QWidget* FormAtivoWidget() const;

    // ServicosShell
    QWidget* JanelaPrincipal() const override { return const_cast<mdiZORV*>(this); }
    QString NomeFormAtivo() const override;
    QString TituloFormAtivo() const override;
    void AtualizaBotoes(QWidget* form, int situacao) override { AtualizaBotoes(form, situacao, true); }
    void AtualizaBotoes(QWidget* form, int situacao, bool preencheOrdens);
    QString SeletorOrdemText() const override;
    int SeletorOrdemListIndex() const override;
    int SeletorOrdemListCount() const override;
    QString SeletorOrdemList(int indice) const override;
    void SeletorOrdemAddItem(const QString& texto) override;
    void SeletorOrdemRemoveItem(int indice) override;
    void SeletorOrdemPrimeiro() override;
    // Selects an entry of the order selector without reopening the form's records.
    void SelecionaOrdem(int indice);
    // The order selector and the list of orders behind it emptied.
    void EsvaziaSeletorOrdem();
    void AtualizaForm(QWidget* form) override;
    void AjustaForm(QWidget* form) override;
    void FinalizaForm(QWidget* form) override;
    void RemontaForm(QWidget* form) override;
    QList<QWidget*> BotoesSalvaCancela() const override;
    QWidget* ControleAtivo() const override;
    QString MenuDoCadastro(const QString& tabela) const override;
    bool Ocupado() const override { return ocupado_; }
    void DefineOcupado(bool ocupado) override { ocupado_ = ocupado; }

    // FormContract: the main window's own members.
    int vgTipo() const override { return TipoPrincipal; }
    int vgFormID() const override { return 1; }
    short vgPriVez() const override { return vgPriVez_ ? -1 : 0; }
    cTooltips* vgTooltips() const override;

    // Public procedures of the window.
    void ExecutaComando(int comando);
    void PoeTiraBarra();
    // After a login: refresh timer started, the two option entries checked, window shown.
    // While a login dialog is open: timer stopped, window hidden.
    void Exibe();
    void Oculta();
    void AlternaBarra();
    void AlternaAjuda();
    void DefinePanoFundo(int tipo, int qual);
    void LigaDesligaRepeticao() override;
    void LigaDesligaAlteracao();
    void CorrigeOrtografia();
    void Arruma(int codigo);
    void MFrm00638();
    void MRel00313();
    void MRel00639();
    void MRel00618();
    // Enables each menu entry whose form or routine is registered.
    void AtualizaEntradasRegistradas();

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool focusNextPrevChild(bool next) override;

private:
    static bool JanelaDoComandoRegistrada(int comando);
    void Aciona(const ItemMenu& item);
    void AbreRegistro(const QString& nome);
    void ExcluiRegistro();
    void AplicaOrdem();
    void LigaMenuPropGrades();
    void Ativacao();
    // The side banner drawn to the height of the room beside the document windows.
    void DesenhaLogo();
    void AtualizaContador(FormContract* contrato);
    // The rows of the recordset, or none when it no longer reads: the failure is shown once for
    // that recordset, until it counts again.
    std::optional<qint32> LinhasDoContador(GRecordSet* rs);
    // The document window the user works in: the active one, or the one a dialog over the main
    // window left current; none while the last one goes away.
    QMdiSubWindow* JanelaEmUso() const;
    void AtualizaContadorEmUso();
    void Finaliza();
    FormContract* ContratoAtivo() const;

    GAreaMDI* area_ = nullptr;
    int situacaoAntesDoCancela_ = 0; // a grid row's state while the Cancel button is pressed
    QLabel* picLogotipo_ = nullptr;
    std::unique_ptr<LogoLateral> logo_;
    BarraFerramentas* barra_ = nullptr;
    PorComando<QAction*> acoes_{};
    QHash<QString, QAction*> menus_;
    QMenu* menuPropGrades_ = nullptr;
    QMenu* menuOperadores_ = nullptr;
    DespachoComandos* despacho_ = nullptr;
    Abridores abridores_;
    std::unique_ptr<FundoPrincipal> fundo_;
    EstadoBotoes estado_;
    QList<QPointer<GRecordSet>> contagensFalhas_; // the recordsets whose count's failure was shown
    QPointer<QWidget> formDosBotoes_;             // the form the toolbar's state was last set for
    bool vgPriVez_ = false;
    bool ocupado_ = false;
    bool ativado_ = false;
    bool finalizado_ = false;
};

} // namespace zorv
