#pragma once
// The graph tests' set-up: the real main window over the database of BancoFormTeste, a form
// with a real grid over "Itens da os" in its document area, and the mouse as the user uses it
// on the grid's header and left bar.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <memory>

#include "BancoFormTeste.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GAreaMDI.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "GrafaSelecao.h"
#include "Grafico.h"
#include "Ini.h"
#include "RelogioFixo.h"
#include "frmGrafico.h"
#include "mdiZORV.h"

namespace zorv::teste {

// A record form in grid view (or, with TipoBrowse, a browse window) over a statement.
class FormGradeTeste : public QWidget, public FormContract {
public:
    FormGradeTeste(int tipo, const QString& caption) : tipo_(tipo) {
        setObjectName(QStringLiteral("frmItensTeste"));
        setWindowTitle(caption);
        resize(760, 420);
        grade = new GListV(this);
        grade->setGeometry(0, 0, 760, 420);
    }
    int vgTipo() const override { return tipo_; }
    int vgCaracteristica() const override { return tipo_ == TipoBrowse ? CaracBrowse : CaracRegistro; }
    bool vgTemBrowse() const override { return true; }
    bool vgEmBrowse() const override { return true; }
    GListV* grdBrowse() const override { return grade; }

    GListV* grade = nullptr;

private:
    int tipo_;
};

class GraficoTeste : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_titulo = QStringLiteral("ZORV");
        RegistraGraficos();
        janela = std::make_unique<mdiZORV>();
        janela->resize(1100, 800);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        BancoFormTeste::TearDown();
    }

    // Items of service order `os`: description, quantity, unit value and subtotal; a null
    // description where asked.
    struct Item {
        const char* descricao;
        double quantidade, unitario;
    };
    void InsereItens(const QString& os, const QList<Item>& itens) {
        Sql(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)"), {os});
        int seq = 0;
        for (const Item& i : itens) {
            ++seq;
            Sql(QStringLiteral(
                    "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Descrição\", \"Quantidade\", "
                    "\"Valor unitário\", \"Subtotal\", \"Int~lan\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {os, seq,
                 i.descricao ? QVariant(QString::fromUtf8(i.descricao))
                             : QVariant(QMetaType(QMetaType::QString)),
                 i.quantidade, i.unitario, i.quantidade * i.unitario, os.toInt() * 10000 + seq});
        }
    }
    // `n` items of order `os`, item i with quantity 1 and value i.
    void InsereMuitos(const QString& os, int n) {
        Sql(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)"), {os});
        Sql(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Descrição\", \"Quantidade\", "
                "\"Valor unitário\", \"Subtotal\", \"Int~lan\") SELECT '%2', i, 'ITEM', 1, i, i, %3 + i FROM "
                "n")
                .arg(n)
                .arg(os)
                .arg(os.toInt() * 10000));
    }

    // The form in the main window's document area with its grid open on the order's items.
    FormGradeTeste* AbreForm(const QString& os, int tipo = TipoRegistro,
                             const QString& caption = QStringLiteral("Itens da OS"),
                             const QString& ate = {}) {
        auto* f = new FormGradeTeste(tipo, caption);
        QMdiSubWindow* sub = janela->AreaMDI()->addSubWindow(f);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->move(0, 0);
        f->show();
        QString sql = QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '%1'").arg(os);
        if (!ate.isEmpty()) sql += QStringLiteral(" AND [Seq] <= ") + ate;
        f->grade->OpenRecordSet(sql + QStringLiteral(" ORDER BY [Seq]"), 1);
        f->grade->Lista()->Define(PropGrade::FullRowSelect, false);
        janela->AreaMDI()->setActiveSubWindow(sub);
        QApplication::processEvents();
        return f;
    }

    static void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton botao = Qt::LeftButton) {
        const bool solta = tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseMove;
        QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)),
                       tipo == QEvent::MouseMove ? Qt::NoButton : botao,
                       solta ? Qt::NoButton : Qt::MouseButtons(botao), mods);
        QApplication::sendEvent(w, &ev);
    }
    void Clica(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        relogioTela.Avanca(5);
        Mouse(w, QEvent::MouseButtonPress, p, mods);
        Mouse(w, QEvent::MouseButtonRelease, p, mods);
    }
    // Picks columns on the header (the first alone, the others with Shift) and rows on the
    // left bar (0-based; the first alone, the others with Ctrl).
    void Seleciona(FormGradeTeste* f, const QStringList& colunas, const QList<int>& linhas = {}) {
        GListVLista* l = f->grade->Lista();
        const int faixa = (l->CaptionBarHeight() + l->HeaderHeightFull()) / 30;
        bool primeira = true;
        for (const QString& nome : colunas) {
            const int c = f->grade->Dados().NumeroColuna(nome);
            ASSERT_GT(c, 0) << nome.toStdString();
            const QPoint p(int((l->ColumnLeft(c) + l->ColumnWidth(c) / 2) / 15), faixa);
            Clica(l->Cabecalho(), p, primeira ? Qt::NoModifier : Qt::ShiftModifier);
            primeira = false;
        }
        primeira = true;
        for (int linha : linhas) {
            l->EnsureVisible(linha);
            Clica(l->BarraLateral(), QPoint(10, l->BarraLateral()->TopoLinha(linha) + 5),
                  primeira ? Qt::NoModifier : Qt::ControlModifier);
            primeira = false;
        }
    }
    QList<frmGrafico*> Graficos() const {
        QList<frmGrafico*> r;
        for (QMdiSubWindow* s : janela->AreaMDI()->subWindowList())
            if (auto* g = qobject_cast<frmGrafico*>(s->widget())) r << g;
        return r;
    }
    // What a chart holds: every value set by set, the legends and the point labels.
    static QList<double> Valores(const Grafico& g) {
        QList<double> r;
        for (int s = 1; s <= g.NumSets(); ++s)
            for (int p = 1; p <= g.NumPoints(); ++p)
                r << g.Valor(s, p);
        return r;
    }
    static QStringList Legendas(const Grafico& g) {
        QStringList r;
        for (int i = 1; i <= g.NumLegendas(); ++i)
            r << g.Legenda(i);
        return r;
    }
    static QStringList Rotulos(const Grafico& g) {
        QStringList r;
        for (int i = 1; !g.Rotulo(i).isEmpty(); ++i)
            r << g.Rotulo(i);
        return r;
    }
    QString Ini() const {
        QFile f(ctx().g_ini);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    RelogioFixo relogioTela{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
    std::unique_ptr<mdiZORV> janela;
};

} // namespace zorv::teste
