// An effect body that shows what the wrapper did to it: how far fxUV was moved from the
// undisplaced coordinate, and a fixed blue and alpha that only the wrapper's finishing steps
// change.
void main() {
    fragColor = vec4(fxUV - fxUV0, 0.25, 1.0);
}
