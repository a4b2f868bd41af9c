#pragma once
#include <QObject>
#include <QPoint>
#include <QVector>

#include "GListVAparencia.h"

class QAction;
class QMenu;

namespace zorv {

class GListVLista;

// The grid's two pop-up menus: the grid menu (bars, top limit, special options) opened from
// the header's corner button, and the column menu (the column's totals and sort) opened by a
// right click on a title. Captions come from the resource file; the ticks follow the
// properties.
class GListVMenus : public QObject {
    Q_OBJECT

public:
    explicit GListVMenus(GListVLista* lista);
    ~GListVMenus() override;

    // M_Option(0..10), M_Special(0..6), M_ColOption(0..6); separators included.
    QAction* Opcao(int i) const { return opcoes_.value(i); }
    QAction* Especial(int i) const { return especiais_.value(i); }
    QAction* OpcaoColuna(int i) const { return opcoesColuna_.value(i); }
    QMenu* MenuGrade() const { return menu_; }
    QMenu* MenuColuna() const { return menuColuna_; }
    int TagColuna() const { return tag_; }

    // Raises MenuButtonClick and, unless cancelled, shows the grid menu.
    void MostraMenuGrade(const QPoint& global);
    // Prepares the column menu for a column (enabled items, ticks, tag) and shows it.
    void PreparaMenuColuna(int coluna);
    void MostraMenuColuna(int coluna, const QPoint& global);

    void MarcaPropriedade(PropGrade id, bool valor);
    void DesabilitaEspeciais(int flags);
    void RestoreColumns();

private:
    void EscolheOpcao(int i);
    void EscolheEspecial(int i);
    void EscolheOpcaoColuna(int i);

    GListVLista* lista_;
    QMenu* menu_ = nullptr;
    QMenu* especial_ = nullptr;
    QMenu* menuColuna_ = nullptr;
    QVector<QAction*> opcoes_;
    QVector<QAction*> especiais_;
    QVector<QAction*> opcoesColuna_;
    int tag_ = 0;
};

} // namespace zorv
