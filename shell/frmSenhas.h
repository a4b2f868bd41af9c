#pragma once
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class GBotao;
class GDataBase;

// The users, groups and rights window. The supervisor group sees and changes everything;
// any other user sees the own group and user and changes only the own password.
class frmSenhas : public QDialog {
    Q_OBJECT
public:
    // States: viewing, inserting a user, a change pending.
    enum { SitVendo = 1, SitIncluindo = 2, SitAlterando = 3 };

    explicit frmSenhas(QWidget* parent = nullptr);
    int vgTipo() const { return 9; }
    int vgFormID() const { return 11; }
    int vgSituacao() const { return situacao_; }

    // The drag of a user node is allowed unless it is the supervisor group's last user.
    bool PodeArrastar(QTreeWidgetItem* no) const;
    // A user node dropped on a group node: moved after the question, when the group differs.
    void SoltaUsuario(QTreeWidgetItem* usuario, QTreeWidgetItem* grupo);
    // Selects the node and runs its click.
    void SelecionaNo(QTreeWidgetItem* no);
    void SelecionaTabela(QTreeWidgetItem* no);

    QTreeWidget* trvUsuarios = nullptr;
    QLineEdit* cpNovoGrupo = nullptr;
    QTabWidget* tabPermis = nullptr;
    QComboBox* cboGrupos = nullptr;
    std::array<QLineEdit*, 5> txtCampo{};
    std::array<QLabel*, 5> labSenha{};
    QTreeWidget* trvMenu = nullptr;
    QTreeWidget* trvEstrutura = nullptr;
    std::array<QCheckBox*, 4> chkPermis{};
    GBotao *botAdiciona = nullptr, *botRemove = nullptr, *botGrava = nullptr, *botCancela = nullptr,
           *botRetorna = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaMenus();
    void PreencheUsuarios(int situacao);
    void NoClicado(QTreeWidgetItem* no);
    void MostraDireitosMenu();
    void MostraTabelas();
    void MostraDireitosTabela(QTreeWidgetItem* no);
    void DefineSituacao(int s);
    void CampoEditado(int n);
    void PermissaoClicada(int i);

    void Adiciona();
    void Cancela();
    void Remove();
    void Grava();
    void CriaGrupo();
    void GravaUsuario();
    // Runs a write in one transaction, a lock waited for at most 10 times; a failure is
    // shown and the changes cancelled. Then the trees are filled again in state 1.
    void ExecutaGravacao(const std::function<void(GDataBase&)>& passo);

    bool Supervisor() const;
    QString GrupoEscolhido() const;
    QTreeWidgetItem* NoAtual() const;
    static bool EhUsuario(const QTreeWidgetItem* no);
    int UsuariosDoGrupo(const QString& grupo) const;

    int situacao_ = SitVendo;
    bool carregando_ = false;
};

} // namespace zorv
