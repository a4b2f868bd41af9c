#pragma once
// A document window's title bar as a hand meets it: where its buttons are drawn.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace zorv::teste {

// The centre of a document window's title-bar button (close, minimise, restore), in the window's
// coordinates, as the window now draws it.
inline QPoint BotaoDaJanela(QMdiSubWindow* janela, QStyle::SubControl botao) {
    QStyleOptionTitleBar opcao;
    opcao.initFrom(janela);
    opcao.subControls = QStyle::SC_All;
    opcao.titleBarFlags = janela->windowFlags();
    opcao.titleBarState = int(janela->windowState());
    opcao.text = janela->windowTitle();
    const int borda = janela->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, janela);
    const int altura = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcao, janela);
    opcao.rect = QRect(borda, borda, janela->width() - 2 * borda, altura);
    return janela->style()
        ->subControlRect(QStyle::CC_TitleBar, &opcao, botao, janela)
        .center();
}

inline QPoint BotaoFecharDaJanela(QMdiSubWindow* janela) {
    return BotaoDaJanela(janela, QStyle::SC_TitleBarCloseButton);
}

} // namespace zorv::teste
