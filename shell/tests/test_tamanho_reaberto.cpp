// Every window a menu opens comes back at the place and size it was closed at, however it was
// closed, and does not grow by its frame at each opening.
#include <QMdiSubWindow>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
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
    QStringList entradas{QStringLiteral("Menu_Consulta"), QStringLiteral("Menu_Info")};
    for (const ItemMenu& item : TabelaMenus())
        if (item.acao == AcaoMenu::Registro || item.acao == AcaoMenu::Relatorio ||
            item.acao == AcaoMenu::Ferramenta)
            entradas << QString::fromLatin1(item.nome);
    resposta = RESPOSTA_NAO;
    for (const QString& entrada : std::as_const(entradas)) {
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

} // namespace
