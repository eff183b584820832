/* The floor of a sheet build: what any program must do to make a sheet of camera photos, done
 * as cheaply as libjpeg-turbo allows, in one process: every photo decoded at the smallest DCT
 * scale (1/8) on two threads with the output thrown away, then one JPEG encode of a picture of
 * the sheet's pixel size. No layout, no scaling to the exact size, no drawing.
 *
 *   sheet_floor SHEET_WIDTH SHEET_HEIGHT QUALITY FILE...
 */
#include <stdio.h>
#include <stdlib.h>
/* jpeglib.h needs size_t and FILE declared first. */
#include <jpeglib.h>
#include <pthread.h>

static char **files;
static int nfiles;
static int next;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void decode_eighth(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "cannot open %s\n", path);
        exit(1);
    }
    struct jpeg_decompress_struct d;
    struct jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    d.scale_num = 1;
    d.scale_denom = 8;
    d.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d);
    JSAMPLE *row = malloc((size_t)d.output_width * d.output_components);
    while (d.output_scanline < d.output_height)
        jpeg_read_scanlines(&d, &row, 1);
    free(row);
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    fclose(f);
}

static void *worker(void *unused)
{
    (void)unused;
    for (;;) {
        pthread_mutex_lock(&lock);
        const int i = next++;
        pthread_mutex_unlock(&lock);
        if (i >= nfiles)
            return NULL;
        decode_eighth(files[i]);
    }
}

static void encode_sheet(int width, int height, int quality)
{
    struct jpeg_compress_struct c;
    struct jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE *out = fopen("/dev/null", "wb");
    jpeg_stdio_dest(&c, out);
    c.image_width = (JDIMENSION)width;
    c.image_height = (JDIMENSION)height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    JSAMPLE *row = malloc((size_t)width * 3);
    while (c.next_scanline < c.image_height) {
        /* A sheet-like row: grey with a band of varying colour, so the encoder has work to do. */
        for (int x = 0; x < width; ++x) {
            row[3 * x] = (JSAMPLE)((x * 7 + c.next_scanline) & 255);
            row[3 * x + 1] = (JSAMPLE)((x * 3 + c.next_scanline * 5) & 255);
            row[3 * x + 2] = (JSAMPLE)(x & 255);
        }
        jpeg_write_scanlines(&c, &row, 1);
    }
    free(row);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    fclose(out);
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: sheet_floor SHEET_WIDTH SHEET_HEIGHT QUALITY FILE...\n");
        return 2;
    }
    const int width = atoi(argv[1]), height = atoi(argv[2]), quality = atoi(argv[3]);
    files = argv + 4;
    nfiles = argc - 4;
    pthread_t t[2];
    for (int i = 0; i < 2; ++i)
        pthread_create(&t[i], NULL, worker, NULL);
    for (int i = 0; i < 2; ++i)
        pthread_join(t[i], NULL);
    encode_sheet(width, height, quality);
    return 0;
}
