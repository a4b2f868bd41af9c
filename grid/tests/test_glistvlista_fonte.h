/*
 * Stands in for the grid's data side: the view reads columns, counts, cell text and edit state
 * from plain fields the tests set, and each call that acts is logged in a list or counter the
 * tests assert on. Columns are stored from index 0 but addressed from 1, as the view numbers them.
 * lista must be set before the view opens the editor or ends an edit, since those paths
 * dereference it. Mouse and Clica deliver synthetic mouse events straight to one widget, with no
 * pass of the event loop.
 */
#pragma once
// The data side the list view tests use: a FonteGrade over fixed, computed rows that keeps a
// record of what the view asked and told. It is the grid's real data interface, implemented
// with no recordset behind it.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <functional>
#include <vector>

#include "ApoioTeste.h"
#include "FonteGrade.h"
#include "GListVLista.h"
#include "Twips.h"

#include <ostream>

namespace zorv::teste {

// One column: the description the view reads by value and the view state it edits in place.
struct ColunaTeste {
    DescricaoColuna d;
    VistaColuna v;
};

class FonteTeste : public FonteGrade {
public:
    std::vector<ColunaTeste> colunas;
    // Data rows; with insercao an insert row follows them at index linhas.
    int linhas = 0;
    bool insercao = false;
    // Default text names the row and column, e.g. row 2, column 3 gives L2C3.
    std::function<QString(int, int)> texto = [](int l, int c) {
        return QStringLiteral("L%1C%2").arg(l).arg(c);
    };
    std::function<void(int, int, CoresCelula&)> cores;
    // Every row whose text or value the view has asked for.
    QSet<int> pedidas;
    QStringList eventos;
    int movimentos = 0;
    bool editing = false;
    bool preEditing = false;
    int editRow = -1;
    int editCol = -1;
    bool ficaAoEncerrar = false;
    bool ficaAoValidar = false;
    bool cancelaMenu = false;
    QList<QPair<bool, bool>> encerramentos;
    QList<QPair<int, int>> ordens;
    int filtrosAplicados = 0;
    int rebinds = 0;
    int totaisLocais = 0;
    // Stays -2 until EventoSkipInsercao stores a row.
    int skipReported = -2;
    // Data properties the view reads and writes by name; keys not listed here, such as InitialTop,
    // read as null or as the default given at the call.
    QVariantMap dados{{QStringLiteral("NavigationAddMode"), -1},
                      {QStringLiteral("NavigationEditNavigation"), -1},
                      {QStringLiteral("AllowInsert"), false},
                      {QStringLiteral("CacheSize"), 0}};
    // QPointer turns null if the editor widget is deleted, so SetupCellEditor then builds a new
    // one.
    QPointer<QLineEdit> editor;
    GListVLista* lista = nullptr;

    // Returns the new column's 1-based number, used as both its position and initial position; the
    // width is converted from pixels, e.g. 80 px at 15 twips per pixel is 1200 twips. Type 1 gets
    // Alignment 1.
    int AdicionaColuna(const QString& titulo, int tipo = 0, int larguraPx = 80, bool vinculada = true) {
        ColunaTeste c;
        c.d.Nome = titulo;
        c.d.Titulo = titulo;
        c.d.Tipo = tipo;
        c.d.Tamanho = 10;
        c.d.Vinculada = vinculada;
        const int n = static_cast<int>(colunas.size()) + 1;
        c.v.Position = c.v.InitialPosition = n;
        c.v.Width = c.v.InitialWidth = larguraPx * TwipsPorPixelX();
        c.v.Alignment = tipo == 1 ? 1 : 0;
        colunas.push_back(c);
        return n;
    }

    // --- FonteGrade
    int ColumnCount() const override { return static_cast<int>(colunas.size()); }
    DescricaoColuna Coluna(int c) const override { return colunas[c - 1].d; }
    // Returned by reference, so the view's changes land in colunas, where tests read them; c runs
    // from 1 to ColumnCount.
    VistaColuna& EstadoColuna(int c) override { return colunas[c - 1].v; }
    int ItemCount() const override { return linhas + (insercao ? 1 : 0); }
    int ListCount() const override { return linhas; }
    QString TextoCelula(int l, int c) override {
        pedidas.insert(l);
        return texto(l, c);
    }
    QVariant ValorCelula(int l, int c) override {
        pedidas.insert(l);
        return texto(l, c);
    }
    void AjustaCores(int l, int c, CoresCelula& k) override {
        if (cores) cores(l, c, k);
    }
    QString TextoAgregado(int c, int barra) override { return QStringLiteral("T%1-%2").arg(c).arg(barra); }
    // l = -1 means the list's current row. The result is 1 unless that current row is being
    // edited; then 2 on the insert row, 3 otherwise: with 5 rows and insercao, editing row 5 gives
    // 2.
    int Status(int l = -1) const override {
        const int linha = l == -1 && lista ? lista->Row() : l;
        if (!editing || !lista || linha != lista->Row()) return 1;
        return insercao && linha == linhas ? 2 : 3;
    }
    bool Editing() const override { return editing; }
    bool PreEditing() const override { return preEditing; }
    void DefinePreEditing(bool v) override { preEditing = v; }
    void DefineEditing(bool v) override { editing = v; }
    int EditRow() const override { return editRow; }
    int EditCol() const override { return editCol; }
    bool ListMode() const override { return false; }
    bool TemRecordset() const override { return true; }
    bool LinhasProntas() const override { return true; }
    int InitialTop() const override { return dados.value(QStringLiteral("InitialTop"), -1).toInt(); }
    QVariant PropriedadeDados(const QString& nome) const override { return dados.value(nome); }
    void DefinePropriedadeDados(const QString& nome, const QVariant& v) override { dados.insert(nome, v); }
    void LoadRowValues(int) override {}
    void EsqueceLinhaEdicao() override { editRow = -1; }
    void PositionRecordset(int, bool) override { ++movimentos; }
    bool Searching() const override { return false; }
    void ClearSearch() override {}
    int SkipReportedRow() const override { return skipReported; }
    void ZeraTotaisSelecionados() override {}
    bool CelulaLiberada(int, int) override { return true; }
    // Records the list's current cell as the edit cell, refuses type 4 columns and reuses one line
    // editor sized to the holder; it takes focus only if the list has focus and its form is
    // active.
    bool SetupCellEditor(QWidget* suporte) override {
        editRow = lista->Row();
        editCol = lista->Col();
        if (Coluna(editCol).Tipo == 4) return false;
        if (!editor) editor = new QLineEdit(suporte);
        editor->setGeometry(suporte->rect());
        editor->setText(texto(editRow, editCol));
        editor->selectAll();
        editor->show();
        if (lista->HasFocus() && lista->FormAtivo()) editor->setFocus();
        return true;
    }
    QWidget* EditorCelula() const override { return editor; }
    bool EditorPegaSeta(int, int) override { return false; }
    // Returning true, as ficaAoValidar makes it do, makes the view keep the cursor where it is.
    bool ValidateCell() override { return ficaAoValidar; }
    // Logs (salva, fecha); with ficaAoEncerrar it returns true and editing goes on. Otherwise
    // editing ends, and a close or a discard also clears pre-edit and the edit cell and hides the
    // editor, while a save without close keeps them.
    bool EndRowEdit(bool salva, bool fecha) override {
        encerramentos.append({salva, fecha});
        if (ficaAoEncerrar) return true;
        editing = false;
        if (fecha || !salva) {
            preEditing = false;
            editRow = editCol = -1;
            lista->EscondeEditor();
        }
        return false;
    }
    void ToggleCheckCell() override { eventos << QStringLiteral("Toggle"); }
    void DeleteSelectedRecords() override { eventos << QStringLiteral("Delete"); }
    void ReBind() override { ++rebinds; }
    void ApplyFilterAndOrder() override { ++filtrosAplicados; }
    void DefineOrderColumn(int c, int o) override { ordens.append({c, o}); }
    void ComputeLocalTotals(bool) override { ++totaisLocais; }
    void SetAllColumnsScalar(int t) override { eventos << QStringLiteral("Scalar %1").arg(t); }
    void PreparaFiltro(int, QLineEdit*, QToolButton*) override {}
    bool TeclaFiltro(int, int, int) override { return false; }
    bool CaractereFiltro(int, int) override { return false; }
    void FocoFiltro(int, bool) override {}
    void TopDigitado() override { eventos << QStringLiteral("Top"); }
    void EventoKeyDown(int& vk, int) override { eventos << QStringLiteral("KeyDown %1").arg(vk); }
    void EventoKeyUp(int& vk, int) override { eventos << QStringLiteral("KeyUp %1").arg(vk); }
    void EventoKeyPress(int& vk, int) override { eventos << QStringLiteral("KeyPress %1").arg(vk); }
    void EventoItemClick(int l) override { eventos << QStringLiteral("ItemClick %1").arg(l); }
    void EventoItemSelect(int l) override { eventos << QStringLiteral("ItemSelect %1").arg(l); }
    void EventoSkipInsercao(int l) override {
        skipReported = l;
        eventos << QStringLiteral("SkipInsercao %1").arg(l);
    }
    void EventoMouseMove() override {}
    // cancelaMenu is handed back through cancela to stop the grid menu.
    void EventoMenuButtonClick(bool& cancela) override {
        eventos << QStringLiteral("MenuButtonClick");
        cancela = cancelaMenu;
    }
    void EventoCloseButtonClick() override { eventos << QStringLiteral("CloseButtonClick"); }
};

// Mouse events sent straight to a widget (position in its own coordinates).
inline void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton botao = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Release and move carry no held buttons, while press and double click carry the button; a
    // move also reports NoButton as its own button.
    const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseMove
                                        ? Qt::MouseButtons()
                                        : Qt::MouseButtons(botao);
    QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)),
                   tipo == QEvent::MouseMove ? Qt::NoButton : botao, botoes, mods);
    // sendEvent delivers synchronously, so the widget has handled the event when this returns.
    QApplication::sendEvent(w, &ev);
}

// Press then release at the same point, with the same modifiers on both.
inline void Clica(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton botao = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, p, botao, mods);
    Mouse(w, QEvent::MouseButtonRelease, p, botao, mods);
}

} // namespace zorv::teste
