// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FormatTables.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

constexpr std::string_view kSequence = "FFmpeg writes it as a sequence of files";
constexpr std::string_view kPlaylist = "FFmpeg writes it as a playlist with separate segment files";

constexpr std::array kRefusedOutputRules{
    RefusedOutputRule{"bmp", kSequence}, RefusedOutputRule{"dpx", kSequence},  RefusedOutputRule{"exr", kSequence},
    RefusedOutputRule{"j2k", kSequence}, RefusedOutputRule{"jp2", kSequence},  RefusedOutputRule{"jpeg", kSequence},
    RefusedOutputRule{"jpg", kSequence}, RefusedOutputRule{"pam", kSequence},  RefusedOutputRule{"pbm", kSequence},
    RefusedOutputRule{"pcx", kSequence}, RefusedOutputRule{"pgm", kSequence},  RefusedOutputRule{"png", kSequence},
    RefusedOutputRule{"ppm", kSequence}, RefusedOutputRule{"sgi", kSequence},  RefusedOutputRule{"tga", kSequence},
    RefusedOutputRule{"tif", kSequence}, RefusedOutputRule{"tiff", kSequence}, RefusedOutputRule{"webp", kSequence},
    RefusedOutputRule{"xbm", kSequence}, RefusedOutputRule{"xwd", kSequence},  RefusedOutputRule{"m3u8", kPlaylist},
    RefusedOutputRule{"mpd", kPlaylist}, RefusedOutputRule{"ism", kPlaylist},  RefusedOutputRule{"f4m", kPlaylist},
    RefusedOutputRule{"m3u", kPlaylist}, RefusedOutputRule{"ram", kPlaylist},
};

// Left out of the input whitelist: they open further files, URLs or devices.
// mlv reads NAME.m00 ... NAME.m99 beside the input and vobsub NAME.sub beside
// NAME.idx: both open files named after the input. mov's external references
// stay off, as FFmpeg leaves them by default.
//
// The whitelist was read against FFmpeg 5.1.9's demuxer sources for every call
// that opens something (io_open, avio_open, avformat_open_input, fopen). Of
// the demuxers it allows, only these make one, and none opens a file beside
// the input: avi opens an SRT or ASS subtitle held inside the file, from
// memory; image2pipe opens files only in image2's own file-per-frame mode;
// mov opens its external references only with enable_drefs or
// use_absolute_path, both off; wtv's "files" are sectors of the input itself;
// libopenmpt and libgme take the whole input from memory.
constexpr std::array<std::string_view, 26> kRefusedInputFormats{
    "concat",  "dash",      "hls",    "image2",   "imf",   "webm_dash_manifest",
    "mlv",     "vobsub",    "lavfi",  "rtp",      "rtsp",  "sdp",
    "sap",     "alsa",      "fbdev",  "iec61883", "jack",  "kmsgrab",
    "libcdio", "libdc1394", "openal", "oss",      "pulse", "video4linux2",
    "v4l2",    "x11grab",
};

// `ffmpeg -demuxers` of Debian 12's FFmpeg 5.1, less the list above. A
// demuxer added by a later FFmpeg is refused until it is listed here.
constexpr std::string_view kInputFormatWhitelist =
    "3dostr,4xm,aa,aac,aax,ac3,ace,acm,act,adf,adp,ads,adx,aea,afc,aiff,aix,alaw,alias_pix,alp,amr,"
    "amrnb,amrwb,anm,apc,ape,apm,apng,aptx,aptx_hd,aqtitle,argo_asf,argo_brp,argo_cvg,asf,asf_o,ass,ast,"
    "au,av1,avi,avr,avs,avs2,avs3,bethsoftvid,bfi,bfstm,bin,bink,binka,bit,bitpacked,bmp_pipe,bmv,boa,"
    "brender_pix,brstm,c93,caf,cavsvideo,cdg,cdxl,cine,codec2,codec2raw,cri_pipe,data,daud,dcstr,"
    "dds_pipe,derf,dfa,dfpwm,dhav,dirac,dnxhd,dpx_pipe,dsf,dsicin,dss,dts,dtshd,dv,dvbsub,dvbtxt,dxa,ea,"
    "ea_cdata,eac3,epaf,exr_pipe,f32be,f32le,f64be,f64le,ffmetadata,film_cpk,filmstrip,fits,flac,flic,"
    "flv,frm,fsb,fwse,g722,g723_1,g726,g726le,g729,gdv,gem_pipe,genh,gif,gif_pipe,gsm,gxf,h261,h263,"
    "h264,hca,hcom,hevc,hnm,ico,idcin,idf,iff,ifv,ilbc,image2pipe,ingenient,ipmovie,ipu,ircam,iss,iv8,"
    "ivf,ivr,j2k_pipe,jacosub,jpeg_pipe,jpegls_pipe,jpegxl_pipe,jv,kux,kvag,libgme,libopenmpt,live_flv,"
    "lmlm4,loas,lrc,luodat,lvf,lxf,m4v,matroska,webm,mca,mcc,mgsts,microdvd,mjpeg,mjpeg_2000,mlp,mm,"
    "mmf,mods,moflex,mov,mp4,m4a,3gp,3g2,mj2,mp3,mpc,mpc8,mpeg,mpegts,mpegtsraw,mpegvideo,mpjpeg,mpl2,"
    "mpsub,msf,msnwctcp,msp,mtaf,mtv,mulaw,musx,mv,mvi,mxf,mxg,nc,nistsphere,nsp,nsv,nut,nuv,obu,ogg,oma,"
    "paf,pam_pipe,pbm_pipe,pcx_pipe,pfm_pipe,pgm_pipe,pgmyuv_pipe,pgx_pipe,phm_pipe,photocd_pipe,"
    "pictor_pipe,pjs,pmp,png_pipe,pp_bnk,ppm_pipe,psd_pipe,psxstr,pva,pvf,qcp,qdraw_pipe,qoi_pipe,r3d,"
    "rawvideo,realtext,redspark,rl2,rm,roq,rpl,rsd,rso,s16be,s16le,s24be,s24le,s32be,s32le,s337m,s8,sami,"
    "sbc,sbg,scc,scd,sdr2,sds,sdx,ser,sga,sgi_pipe,shn,siff,simbiosis_imx,sln,smjpeg,smk,smush,sol,sox,"
    "spdif,srt,stl,subviewer,subviewer1,sunrast_pipe,sup,svag,svg_pipe,svs,swf,tak,tedcaptions,thp,"
    "tiertexseq,tiff_pipe,tmv,truehd,tta,tty,txd,ty,u16be,u16le,u24be,u24le,u32be,u32le,u8,v210,v210x,"
    "vag,vbn_pipe,vc1,vc1test,vidc,vividas,vivo,vmd,voc,vpk,vplayer,vqf,w64,wav,wc3movie,"
    "webp_pipe,webvtt,wsaud,wsd,wsvqa,wtv,wv,wve,xa,xbin,xbm_pipe,xmv,xpm_pipe,xvag,xwd_pipe,xwma,yop,"
    "yuv4mpegpipe";

} // namespace

const RefusedOutputRule *findRefusedOutputRule(std::string_view extension)
{
    auto it = std::find_if(kRefusedOutputRules.begin(), kRefusedOutputRules.end(),
                           [&](const RefusedOutputRule &r) { return r.extension == extension; });
    return it == kRefusedOutputRules.end() ? nullptr : &*it;
}

std::string_view inputFormatWhitelist()
{
    return kInputFormatWhitelist;
}

std::span<const std::string_view> refusedInputFormats()
{
    return kRefusedInputFormats;
}

} // namespace formats
