#!/usr/bin/env bash
# Draws the effect library's thumbnails: one sample scene, each effect shown on it with the
# ffmpeg program's nearest filter. Run from this folder; writes effects/<engine name>.png.
set -euo pipefail
W=160
H=90
out=effects
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Sky, sun, hills and a red house
sky="lt(Y,H*0.62+6*sin(X/17))"
sun="exp(-((X-W*0.72)^2+(Y-H*0.28)^2)/90)"
house="between(X,24,50)*between(Y,38,60)"
roof="between(Y,26,38)*lt(abs(X-37),(Y-24)*1.1)"
ff -f lavfi -i "color=c=black:s=${W}x${H},format=rgb24,geq=\
r='if($house+$roof,if($roof,150,205),if($sky,clip(70+120*Y/H+185*$sun,0,255),40+20*sin(X/9)))':\
g='if($house+$roof,if($roof,40,60),if($sky,clip(110+80*Y/H+150*$sun,0,255),125+40*sin(X/13+Y/7)))':\
b='if($house+$roof,if($roof,30,50),if($sky,clip(230-90*Y/H-120*$sun,0,255),45))'" -frames:v 1 "$tmp/scene.png"
scene="$tmp/scene.png"

# effect engine name, filter graph on the scene ([0] in, one picture out)
one() { ff -i "$scene" -filter_complex "$2" -frames:v 1 "$out/$1.png"; }
one Matte "[0]geq=r='if(gt(b(X,Y),g(X,Y))*lt(Y,50),if(mod(floor(X/8)+floor(Y/8),2),200,120),r(X,Y))':g='if(gt(b(X,Y),g(X,Y))*lt(Y,50),if(mod(floor(X/8)+floor(Y/8),2),200,120),g(X,Y))':b='if(gt(b(X,Y),g(X,Y))*lt(Y,50),if(mod(floor(X/8)+floor(Y/8),2),200,120),b(X,Y))'"
one Cover "[0]geq=r='r(X,Y)*lt(hypot(X-W/2,Y-H/2),38)':g='g(X,Y)*lt(hypot(X-W/2,Y-H/2),38)':b='b(X,Y)*lt(hypot(X-W/2,Y-H/2),38)'"
one Mirror "[0]crop=iw/2:ih:0:0,split[a][b];[b]hflip[c];[a][c]hstack"
one Emboss "[0]convolution='-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2'"
one Invert "[0]negate"
one Sharpen "[0]unsharp=5:5:2.5:5:5:2.5"
one Denoise "[0]split[a][b];[a]crop=iw/2:ih:0:0,noise=alls=60:allf=u[l];[b]crop=iw/2:ih:iw/2:0,gblur=sigma=0.6[r];[l][r]hstack"
one NightVision "[0]colorchannelmixer=.3:.4:.3:0:.5:.7:.3:0:.1:.1:.1:0,noise=alls=25:allf=u,vignette=PI/4"
one Mosaic "[0]scale=20:12:flags=neighbor,scale=${W}:${H}:flags=neighbor"
one Border "[0]scale=140:70,pad=${W}:${H}:10:10:color=white"
one Fisheye "[0]lenscorrection=k1=0.6:k2=0.4"
one Swirl "[0]geq=r='r(W/2+(X-W/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))-(Y-H/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)),H/2+(X-W/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))+(Y-H/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)))':g='g(W/2+(X-W/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))-(Y-H/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)),H/2+(X-W/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))+(Y-H/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)))':b='b(W/2+(X-W/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))-(Y-H/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)),H/2+(X-W/2)*sin(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50))+(Y-H/2)*cos(1.3*max(0,1-hypot(X-W/2,Y-H/2)/50)))'"
one Kaleidoscope "[0]crop=iw/2:ih/2:0:ih/4,split=4[a][b][c][d];[b]hflip[b2];[c]vflip[c2];[d]hflip,vflip[d2];[a][b2]hstack[top];[c2][d2]hstack[bot];[top][bot]vstack"
one Adjust_rgb "[0]colorchannelmixer=rr=1.35:gg=0.8:bb=0.75"
one Magnify "[0]split[a][b];[b]crop=60:40:20:22,scale=96:64[z];[a][z]overlay=10:13"
one Blur_zoom "[0]geq=r='(r(X,Y)+r(W/2+(X-W/2)*0.94,H/2+(Y-H/2)*0.94)+r(W/2+(X-W/2)*0.88,H/2+(Y-H/2)*0.88)+r(W/2+(X-W/2)*0.82,H/2+(Y-H/2)*0.82))/4':g='(g(X,Y)+g(W/2+(X-W/2)*0.94,H/2+(Y-H/2)*0.94)+g(W/2+(X-W/2)*0.88,H/2+(Y-H/2)*0.88)+g(W/2+(X-W/2)*0.82,H/2+(Y-H/2)*0.82))/4':b='(b(X,Y)+b(W/2+(X-W/2)*0.94,H/2+(Y-H/2)*0.94)+b(W/2+(X-W/2)*0.88,H/2+(Y-H/2)*0.88)+b(W/2+(X-W/2)*0.82,H/2+(Y-H/2)*0.82))/4'"
one Blur_radial "[0]split=3[a][b][c];[b]rotate=0.08:fillcolor=none[b2];[c]rotate=-0.08:fillcolor=none[c2];[a][b2]blend=all_mode=average[ab];[ab][c2]blend=all_mode=average"
one Blur "[0]gblur=sigma=3"
one Screen_blink "[0]eq=brightness=0.35:contrast=0.7"
one Wave "[0]geq=r='r(X+4*sin(Y/6),Y)':g='g(X+4*sin(Y/6),Y)':b='b(X+4*sin(Y/6),Y)'"
one Scale_shake "[0]scale=124:70,pad=${W}:${H}:18:10:color=black"
one Offset "[0]split[a][b];[b]crop=iw-24:ih:0:0,pad=iw+24:ih:24:0[s];[a][s]blend=all_mode=average"
one Feather "[0]geq=r='r(X,Y)*min(1,min(min(X,W-1-X),min(Y,H-1-Y))/16)':g='g(X,Y)*min(1,min(min(X,W-1-X),min(Y,H-1-Y))/16)':b='b(X,Y)*min(1,min(min(X,W-1-X),min(Y,H-1-Y))/16)'"
one Hsla "[0]hue=s=1.9,eq=contrast=1.3"
one Clip "[0]crop=100:60:30:15,pad=${W}:${H}:30:15:color=black"
one Shadow "[0]scale=120:66,split[a][b];[b]geq=r=20:g=20:b=20,pad=${W}:${H}:26:18:color=0x505050,gblur=sigma=3[s];[s][a]overlay=14:8"
one Horse_race_lamp "[0]geq=r='if(lt(min(min(X,W-1-X),min(Y,H-1-Y)),6),if(lt(mod(X+Y,12),6),255,60),r(X,Y))':g='if(lt(min(min(X,W-1-X),min(Y,H-1-Y)),6),if(lt(mod(X+Y,12),6),210,20),g(X,Y))':b='if(lt(min(min(X,W-1-X),min(Y,H-1-Y)),6),if(lt(mod(X+Y,12),6),40,20),b(X,Y))'"
one Adjust_rgb2 "[0]curves=preset=vintage"
one Adjust_rgb3 "[0]colorchannelmixer=.39:.77:.19:0:.35:.69:.17:0:.27:.53:.13:0"
one Roll "[0]split[a][b];[a]crop=iw*5/8:ih:0:0[l];[b]crop=iw*3/8:ih:iw*5/8:0[r];[r][l]hstack"
