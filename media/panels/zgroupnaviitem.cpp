#include "zgroupnaviitem.h"

ZGroupNaviItem::ZGroupNaviItem(ZMediaNode *group, QWidget *parent) : QWidget(parent), m_group(group) {}
