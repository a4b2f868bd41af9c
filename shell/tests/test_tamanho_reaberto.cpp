// Every window a menu opens comes back at the place and size it was closed at, however it was
// closed, and does not grow by its frame at each opening.
#include <QMdiSubWindow>

#include "BalcaoTeste.h"
#include "EstadoForm.h"
#include "GAreaMDI.h"
#include "Ini.h"
#include "MenusZORV.h"
#include "RegistroPrograma.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The counter's main window with every window of the program registered.
class TamanhoReaberto : public BalcaoTeste {
protected:
    void SetUp() override {
        RegistraJanelasPrograma();
        BalcaoTeste::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, TamanhoReaberto, ::testing::Values(Motor::SQLite), NomeMotorTeste);

enum class Fecho { Esc, Titulo, CtrlF4 };

// The entries of the windows a person opens from the menus.
QStringList EntradasDeJanela() {
    QStringList entradas{QStringLiteral("Menu_Consulta"), QStringLiteral("Menu_Info")};
    for (const ItemMenu& item : TabelaMenus())
        if (item.acao == AcaoMenu::Registro || item.acao == AcaoMenu::Relatorio ||
            item.acao == AcaoMenu::Ferramenta)
            entradas << QString::fromLatin1(item.nome);
    return entradas;
}

QString Lugar(const QWidget* w) {
    const QRect g = w->geometry();
    return QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Each window opened five times from its menu entry: the first time its corner is dragged in and
// its title bar dragged a little right and down (the keys stay with the form), then it is closed
// by Esc, its title bar's X or Ctrl+F4 in turn; each opening shows it where and as large as it was
// closed. The record forms that open on a new record are closed without keeping it.
TEST_P(TamanhoReaberto, JanelaVoltaComOLugarEOTamanhoDoFecho) {
    const Fecho fechos[] = {Fecho::Esc, Fecho::Titulo, Fecho::CtrlF4, Fecho::Titulo, Fecho::Esc};
    resposta = RESPOSTA_NAO;
    for (const QString& entrada : EntradasDeJanela()) {
        SCOPED_TRACE(entrada.toStdString());
        QString fechada;
        for (const Fecho fecho : fechos) {
            Menu(entrada.toLatin1().constData());
            QMdiSubWindow* sub = janela->AreaMDI()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << Todas().toStdString();
            const std::string nome = sub->widget()->objectName().toStdString();
            if (fechada.isEmpty()) {
                const QPoint canto(sub->width() - 2, sub->height() - 2);
                Arrasta(sub, canto, canto - QPoint(30, 24));
                const QSize folga = janela->AreaMDI()->viewport()->size() - sub->size();
                const QPoint titulo(sub->width() / 3, 12);
                Arrasta(sub, titulo,
                        titulo + QPoint(qBound(0, folga.width() - sub->x(), 12),
                                        qBound(0, folga.height() - sub->y(), 10)));
            } else {
                EXPECT_EQ(Lugar(sub), fechada) << nome;
            }
            fechada = Lugar(sub);
            if (fecho == Fecho::Esc)
                Tecla(Qt::Key_Escape);
            else if (fecho == Fecho::CtrlF4)
                Tecla(Qt::Key_F4, Qt::ControlModifier);
            else
                FechaPeloTitulo(sub->widget());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            ASSERT_TRUE(janela->AreaMDI()->subWindowList().isEmpty())
                << nome << " stays open, the keys on " << NomeFoco().toStdString();
        }
    }
}

// A place and size kept in ZORV.INI that no close could have left (edited by hand, or a damaged
// file) still opens every window whole within the document area, no smaller than its frame can
// be dragged to, and with the keys: Esc closes it.
TEST_P(TamanhoReaberto, LugarGuardadoImpossivelAbreAJanelaUsavel) {
    struct Guardado {
        const char *esquerda, *topo, *largura, *altura;
    };
    const Guardado guardados[] = {
        {"300", "300", "1", "1"},
        {"300", "300", "1e9", "1e9"},
        {"-999999999", "-999999999", "999999999", "999999999"},
        {"999999999", "999999999", "15", "99999"},
    };
    resposta = RESPOSTA_NAO;
    for (const QString& entrada : EntradasDeJanela()) {
        SCOPED_TRACE(entrada.toStdString());
        Menu(entrada.toLatin1().constData());
        QMdiSubWindow* sub = janela->AreaMDI()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        const QString secao = SecaoEstadoForm(sub->widget());
        Tecla(Qt::Key_Escape);
        for (const Guardado& g : guardados) {
            SCOPED_TRACE(g.largura);
            GravaIni(secao, QStringLiteral("Left"), QString::fromLatin1(g.esquerda), ctx().g_ini);
            GravaIni(secao, QStringLiteral("Top"), QString::fromLatin1(g.topo), ctx().g_ini);
            GravaIni(secao, QStringLiteral("Width"), QString::fromLatin1(g.largura), ctx().g_ini);
            GravaIni(secao, QStringLiteral("Height"), QString::fromLatin1(g.altura), ctx().g_ini);
            Menu(entrada.toLatin1().constData());
            sub = janela->AreaMDI()->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            const QRect area = janela->AreaMDI()->viewport()->rect();
            EXPECT_TRUE(area.contains(sub->geometry())) << Lugar(sub).toStdString();
            const QSize minimo = sub->minimumSizeHint().expandedTo(sub->minimumSize()).boundedTo(area.size());
            EXPECT_GE(sub->width(), minimo.width()) << Lugar(sub).toStdString();
            EXPECT_GE(sub->height(), minimo.height()) << Lugar(sub).toStdString();
            Tecla(Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            ASSERT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc did not reach the window";
        }
    }
}

} // namespace
