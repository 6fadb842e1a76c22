#include "musicpage.h"

#include "playerpanel.h"
#include "widgetkit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

using namespace WidgetKit;

MusicPage::MusicPage(PlayerPanel* player, QWidget* parent) : QWidget(parent), m_player(player) {
    button(this, "SpeedButton11", QStringLiteral("导入背景音乐"))->setGeometry(24, 8, 97, 25);
    button(this, "SpeedButton13", QStringLiteral("删除一条记录"))->setGeometry(128, 8, 97, 25);
    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setGeometry(8, 48, 417, 209);
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* GroupBox4 = new QGroupBox(QStringLiteral("钩选要播放的音乐列表"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(440, 45, 465, 211);
    m_player->setParent(GroupBox4);
    m_player->setGeometry(0, 0, 465, 211);
    auto* Label19 = new QLabel(QStringLiteral("音量：　"), GroupBox4);
    Label19->move(354, 158);
    TrackBar2 = new QSlider(Qt::Horizontal, GroupBox4);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setGeometry(360, 173, 94, 22);
    TrackBar2->setRange(0, 169);
    TrackBar2->setValue(85);

    label(this, QStringLiteral("中奖音乐"))->move(16, 336);
    Edit8 = edit(this, "Edit8");
    Edit8->setReadOnly(true);
    Edit8->setGeometry(70, 333, 491, 18);
    button(this, "SpeedButton12", QStringLiteral("选择中奖音乐"))->setGeometry(568, 331, 105, 22);
    button(this, "BitBtn13", QStringLiteral("试听"))->setGeometry(480, 362, 61, 25);
    button(this, "BitBtn14", QStringLiteral("结束"))->setGeometry(555, 363, 62, 24);
}
