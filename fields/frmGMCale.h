#pragma once
#include <QDate>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "FonteListaValores.h"

class QLabel;
class QTableWidget;

namespace zorv {

class CampoTransferencia;

// The borderless window a field drops under itself: a month calendar (mode 0), a simple
// value list (1), the list of a code field read from a table (2) or the rows of a search (3).
// Each field that needs one owns its own; the window writes the chosen date, row or value
// back into the field it serves (CtTransfer). A choice, Esc or the loss of activation only
// hides it: the field keeps it and shows it again.
class frmGMCale : public QWidget {
    Q_OBJECT
public:
    enum Modo { kNaoPreparado = -1, kCalendario = 0, kListaSimples = 1, kListaCodigo = 2, kPesquisa = 3 };

    explicit frmGMCale(QWidget* parent = nullptr);
    ~frmGMCale() override;

    const int vgCaracteristica = 0;
    int vgSituacao = 1;
    const int vgFormID = 18;
    const int vgTipo = 12;

    // The field served; null once it is gone.
    CampoTransferencia* CtTransfer() const;
    void SetCtTransfer(CampoTransferencia* campo);

    short OqMostrar = kNaoPreparado;

    // The list's order: "; "-separated names, a trailing "-" meaning descending, kept as an
    // ORDER BY list ("Nome; Data-" gives "Nome, Data DESC").
    QString Order() const { return ordem_; }
    void SetOrder(const QString& NewOrder);

    void DesenhaBotao(int bQual, int bEstado);
    void PintaCalendario(int qMes, int qAno);
    void IniciaCale(int modo);
    void PegaSelecao(bool DescarregaCt);
    void Finalize();
    void Remonta();
    void ClearFields();
    void UpdateFieldsAlias();
    void AddField(const QString& vgFieldName, bool vgHideField);
    QString SelecionaItem(const QVariant& valor, bool SoEste);
    QString SearchListBox(const QString& texto, bool vgVemDoGrid);

    // The list is read again from its table when it drops down and when a search starts
    // (see ReBind); a list placed on a form has it set, as every code look-up does.
    bool AutoRebind = true;
    // Reads a code field's list again from its table (rows added meanwhile by other forms or
    // workstations appear) and selects the field's value in it; other lists are redrawn.
    void ReBind();

    // Enables the window and shows it modeless with the focus.
    void Exibe();

    // The list's rows, as the field's list operations use them. An item's columns are
    // separated by tabs.
    void AdicionaItem(const QString& item);
    void RemoveItem(int linha);
    void LimpaItens();
    int ListCount() const;
    QString List(int linha) const;
    // Selects a row (-1: none) and shows it.
    void SelecionaLinha(int linha);
    int LinhaSelecionada() const;
    // The selection is drawn only while shown.
    void MostraSelecao(bool mostra);
    bool SelecaoVisivel() const { return selecaoVisivel_; }
    // A value of the lookup's rows by column name; empty when absent.
    QVariant ValorLinha(int linha, const QString& coluna) const;
    // The row of a code, a value of the bound column (-1: none). A code the list lacks may have
    // been added since the list was read, by another form or workstation: it is read from the
    // table by its key, under the list's conditions, and joins the list. A code typed
    // short for a column of an all-"9" mask is read as the code it pads to ("2": 00000002).
    int LinhaDoCodigo(const QVariant& codigo);
    // The statement pieces the list was last read with (a lookup of one key while a record
    // loads adds that key's condition and its value).
    const ConsultaLista& ConsultaAberta() const { return aberta_; }
    QString SearchText() const { return searchText_; }

    // The calendar as drawn: month, year, the chosen date, row height and column width (pixels).
    int Mes() const { return mes_; }
    int Ano() const { return ano_; }
    std::optional<QDate> DataEscolhida() const { return escolhida_; }
    int AlturaLinha() const { return h_; }
    int LarguraColuna() const { return w_; }
    QString TituloCalendario() const;
    QString IniciaisSemana() const;
    // The day drawn in a cell (row 2 to 7, column 0 to 6), 0 for an empty cell.
    int DiaNaCelula(int linha, int coluna) const;
    bool BotaoPressionado(int bQual) const { return pressionado_[bQual == 0 ? 0 : 1]; }

    QTableWidget* grdListaG = nullptr;
    QLabel* txtSele = nullptr;

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    struct Coluna {
        QString nome;
        QString titulo;
        int tipo = 0; // the field type a value of the column is formatted as
        QString mascara;
        bool oculta = false;
    };

    bool ModoLista() const { return OqMostrar >= kListaSimples && OqMostrar <= kPesquisa; }
    bool EhCampoCodigo() const;
    bool EhListaSimples() const;
    ConsultaLista ConsultaCodigo() const;
    void PreparaModo();
    void OpenList();
    void Le(const ConsultaLista& consulta, const QVariant& chave = QVariant());
    void PreencheGrade();
    // Where each shown column's values sit in the rows read.
    std::vector<int> IndicesDasColunas() const;
    void PreencheLinha(int linha, const std::vector<int>& indices);
    // The list's statement restricted to one key of the bound column, bound as a value.
    ConsultaLista ComChave(const ConsultaLista& consulta, const QVariant& chave) const;
    // Runs a statement of the list; false (and no rows) when it cannot run.
    bool LeFonte(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas);
    int LinhaNaLista(const QVariant& codigo) const;
    // A code read by its key under the list's conditions: its row joins the list.
    int LeCodigo(const QVariant& codigo);
    int IndiceColuna(const QString& nome) const;
    QString TextoMostrado(int linha) const;
    QString FormataValor(const QVariant& valor, const Coluna& coluna) const;
    bool ProcuraNaGrade(const QString& texto);
    void ResetSearch();
    void ShowTypedPrefix(const QString& texto);
    bool TeclaDaJanela(QKeyEvent* evento);
    bool TeclaDaGrade(QKeyEvent* evento);
    void CliqueCalendario(const QPoint& p);
    void Desativa();
    void Esconde();
    Qt::CursorShape CursorDaBorda(const QPoint& p) const;

    CampoTransferencia* campo_ = nullptr;
    QPointer<QObject> campoVivo_;

    short modoAnterior_ = kNaoPreparado;
    QString searchText_;
    QString selectList_;
    QString ordem_;
    std::vector<Coluna> campos_;  // the columns AddField gave (modes 1 and 2)
    std::vector<Coluna> colunas_; // the columns shown
    QStringList colunasLidas_;
    QList<QVariantList> linhas_;
    ConsultaLista pedida_; // what the list was last read for
    ConsultaLista aberta_; // what was run: pedida_, or it restricted to one key
    bool lida_ = false;
    QSet<QString> ausentes_; // codes read by their key in vain since the list was last read
    bool restrita_ = false;
    bool selecaoVisivel_ = true;

    int mes_ = 1;
    int ano_ = 2000;
    std::optional<QDate> escolhida_;
    int ultimoDia_ = 31;
    int h_ = 1;
    int w_ = 1;
    bool pressionado_[2] = {false, false};

    bool arrastando_ = false;
    QPoint inicioArraste_;
    QSize tamanhoInicial_;
};

} // namespace zorv
