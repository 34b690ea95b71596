#include "zvndiloopbackreceiver.h"

ZvNdiLoopbackReceiver::ZvNdiLoopbackReceiver(const NDIlib_recv_create_v3_t *settings)
{
    if (!settings)
        return;
    if (settings->source_to_connect_to.p_ndi_name)
        m_sourceName = settings->source_to_connect_to.p_ndi_name;
    if (settings->source_to_connect_to.p_url_address)
        m_sourceUrl = settings->source_to_connect_to.p_url_address;
    if (settings->p_ndi_recv_name)
        m_receiverName = settings->p_ndi_recv_name;
    m_colorFormat = settings->color_format;
    m_bandwidth = settings->bandwidth;
}
